object F: TOtherForm
end
