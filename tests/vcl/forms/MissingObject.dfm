object F: TMissingObjectForm
end
