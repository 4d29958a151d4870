object F: TWrongClassForm
  object EditName: TButton
  end
end
