object F: T
  Left = 
end
