object F: T
  Left = 12ab
end
