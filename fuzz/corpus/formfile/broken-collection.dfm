object F: T
  Columns = <item end x>
end
