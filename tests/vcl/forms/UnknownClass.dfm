object F: TUnknownClassForm
  object Panel1: TPanel
  end
end
