object TestForm: TTestForm
  Left = 100
  Top = 50
  Width = 240
  Height = 150
  Caption = 'Test '#39'form'#39 +
    ' of the library'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -15
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 120
  TextHeight = 18
  object LabelName: TLabel
    Left = 10
    Top = 10
    Width = 60
    Height = 25
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Name'
    Layout = tlCenter
  end
  object EditName: TEdit
    Left = 80
    Top = 10
    Width = 140
    Height = 25
    TabOrder = 2
    Text = 'World'
  end
  object EditEcho: TEdit
    Left = 80
    Top = 45
    Width = 140
    Height = 25
    ReadOnly = True
    TabOrder = 0
    Text = ''
  end
  object ButtonGreet: TButton
    Left = 10
    Top = 85
    Width = 100
    Height = 30
    Caption = '&Greet'
    TabOrder = 1
    OnClick = ButtonGreetClick
  end
  object ButtonFail: TButton
    Left = 120
    Top = 85
    Width = 100
    Height = 30
    Caption = 'Fail'
    TabOrder = 3
    OnClick = ButtonFailClick
  end
end
