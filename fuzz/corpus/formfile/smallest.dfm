object F: T
end