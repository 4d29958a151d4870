object F: T
  Caption = 'cafÃ© ÿÃ('
end
