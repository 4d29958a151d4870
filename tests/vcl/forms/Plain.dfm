object P: TPlainForm
  Caption = 'Plain'
end
