object F: TWrongKindForm
  object EditName: TEdit
    Text = 5
  end
end
