object F: TUnknownFieldForm
  object Extra: TLabel
  end
end
