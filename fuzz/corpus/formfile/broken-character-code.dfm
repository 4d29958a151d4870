object F: T
  Caption = #1114112
end
