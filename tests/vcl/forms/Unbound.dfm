object U: TUnboundForm
  object LabelName: TLabel
  end
end
