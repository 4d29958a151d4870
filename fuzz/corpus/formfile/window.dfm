object Form1: TForm1
  Left = 428
  Top = 210
  Width = 188
  Height = 177
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 120
  TextHeight = 16
  object Label1: TLabel
    Left = 24
    Top = 8
    Width = 49
    Height = 25
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Counter'
    Layout = tlCenter
  end
  object Label2: TLabel
    Left = 32
    Top = 48
    Width = 41
    Height = 25
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Delay'
    Layout = tlCenter
  end
  object Label3: TLabel
    Left = 0
    Top = 80
    Width = 73
    Height = 25
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Resolution'
    Layout = tlCenter
  end
  object EditCounter: TEdit
    Left = 80
    Top = 8
    Width = 89
    Height = 24
    ReadOnly = True
    TabOrder = 0
    Text = '0'
  end
  object Button1: TButton
    Left = 8
    Top = 112
    Width = 75
    Height = 25
    Caption = 'Enable'
    TabOrder = 1
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 96
    Top = 112
    Width = 75
    Height = 25
    Caption = 'Disable'
    TabOrder = 2
    OnClick = Button2Click
  end
  object EditInterval: TEdit
    Left = 80
    Top = 48
    Width = 89
    Height = 24
    TabOrder = 3
    Text = '10'
  end
  object EditResolution: TEdit
    Left = 80
    Top = 80
    Width = 89
    Height = 24
    TabOrder = 4
    Text = '5'
  end
end
