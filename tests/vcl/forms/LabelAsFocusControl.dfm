object F: TLabelAsFocusControlForm
  object LabelName: TLabel
    FocusControl = LabelName
  end
end
