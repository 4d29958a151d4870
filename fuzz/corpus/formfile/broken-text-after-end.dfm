object F: T
end
end
