object F: T
  object G: T
    Left = 1
