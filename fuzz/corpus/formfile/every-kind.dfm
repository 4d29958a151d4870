object Sample: TSampleForm
  Left = 0
  Top = -7
  Tag = $7FFFFFFFFFFFFFFF
  HelpContext = +12
  Scale = 2.5E-3
  Ratio = 0.75
  Caption = 'Don''t'#32'stop'#$21 +
    ' here' + #252#$20AC#128512
  Hint = ''
  Font.Style = [fsBold, fsUnderline]
  Anchors = []
  Visible = True
  Owner.Parent.Name = Sample.Panel
  Lines.Strings = (
    'first'
    'second' -1 $FF 1.5 [a] (deeper ('deepest')) <item X = 1 end> {00})
  Columns = <
    item
      Caption = 'Name'
      Width = 64
      Items = <item end>
    end
    item
    end>
  Glyph.Data = {
    07544269746D6170
    ff00}
  object Panel1: TPanel
    object Inner: TLabel
      Caption = 'nested'
    end
  end
end
