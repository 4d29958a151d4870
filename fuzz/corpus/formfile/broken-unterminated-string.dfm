object F: T
  Caption = 'never closed
end
