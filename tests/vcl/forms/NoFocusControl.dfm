object F: TNoFocusControlForm
  object LabelName: TLabel
    FocusControl = EditNmae
  end
  object EditName: TEdit
  end
end
