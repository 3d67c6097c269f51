#pragma once
// The finance catalogues against a real VemoServer: the record-form fixture
// with the finance forms registered, and a dataset of a provider of the
// suite's session for the applies the forms send (config/CadastrosTestSupport.h).

#include "config/CadastrosTestSupport.h"

#include "finance/Financeiro.h"
#include "platform/data/Errors.h"

namespace vemo::test {

class FinanceiroServidor : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        config::registraForms();
        finance::registraForms();
    }
};

} // namespace vemo::test
