object F: TUnknownHandlerForm
  object ButtonGreet: TButton
    OnClick = ButtonGreetClik
  end
end
