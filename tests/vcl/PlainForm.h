// A form with nothing on it (forms/Plain.dfm), which sees its global reference from its
// constructor and throws on demand; and a form whose field is never filled, since it
// lacks its TBindPublished (forms/Unbound.dfm).
#pragma once

#include <vcl.h>

class TPlainForm : public TForm {
public:
    explicit TPlainForm(TComponent* Owner);
    ~TPlainForm() override { ++Destroyed; }

    static inline bool Throw = false;
    static inline int Destroyed = 0;
    TPlainForm* SeenInConstructor = nullptr;

private:
    TBindPublished FBindPublished{this};
};

extern TPlainForm* Plain1;
extern TPlainForm* Plain2;

class TUnboundForm : public TForm {
public:
    TLabel* LabelName = nullptr;
    explicit TUnboundForm(TComponent* Owner);
};
