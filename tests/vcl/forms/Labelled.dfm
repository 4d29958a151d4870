object LabelledForm: TLabelledForm
  Left = 100
  Top = 50
  Width = 300
  Height = 220
  Caption = 'Labelled'
  Font.Height = -15
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 120
  object EditName: TEdit
    Left = 90
    Top = 10
    Width = 140
    Height = 25
    TabOrder = 2
  end
  object LabelName: TLabel
    Left = 10
    Top = 10
    Width = 70
    Height = 25
    AutoSize = False
    Caption = 'Name'
  end
  object LabelCity: TLabel
    Left = 90
    Top = 45
    Width = 140
    Height = 20
    AutoSize = False
    Caption = 'City'
    FocusControl = EditCity
  end
  object EditCity: TEdit
    Left = 90
    Top = 70
    Width = 140
    Height = 25
    ReadOnly = True
    TabOrder = 1
  end
  object EditNote: TEdit
    Left = 10
    Top = 110
    Width = 100
    Height = 25
    TabOrder = 0
  end
  object LabelAfter: TLabel
    Left = 120
    Top = 110
    Width = 100
    Height = 25
    AutoSize = False
    Caption = 'after'
  end
  object ButtonGo: TButton
    Left = 10
    Top = 145
    Width = 100
    Height = 30
    Caption = 'Go'
    TabOrder = 3
  end
end
