object Sample: TSampleForm
  Left = 0
  Top = -7
  Tag = $7FFFFFFFFFFFFFFF
  HelpContext = +12
  Caption = 'Don''t'#32'stop'#$21 +
    ' here' + #252#$20AC#128512
  Hint = ''
  Font.Style = [fsBold, fsUnderline]
  Anchors = []
  Visible = True
  Owner.Parent.Name = Sample.Panel
  object Panel1: TPanel
    object Inner: TLabel
      Caption = 'nested'
    end
  end
end
