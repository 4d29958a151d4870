object F: T
  Lines.Strings = (
    'first'
    'second')
end
