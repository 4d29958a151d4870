object F: TUnknownPropertyForm
  object EditName: TEdit
    Colour = 1
  end
end
