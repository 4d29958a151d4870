object F: T
  Glyph.Data = {0A1}
end
