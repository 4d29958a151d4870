object F: T
  Ratio = 0.75
end
