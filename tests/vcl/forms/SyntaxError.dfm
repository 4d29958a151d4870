object F: TSyntaxErrorForm
  Caption = 'unterminated
end
