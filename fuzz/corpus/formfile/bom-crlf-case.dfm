OBJECT Crlf: TCrlfForm
	caption = #13#10
	OBJECT b: tbutton
	EnD
END
