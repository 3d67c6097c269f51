#include "UAtend_Procedimentos.h"

#include "platform/ui/DataSource.h"

namespace vemo {

TFrmAtend_Procedimentos::TFrmAtend_Procedimentos(QWidget* parent)
    : FormBase(parent), DsAtend_Exames(new DataSource(this)), DsAtendimentos(new DataSource(this))
{
    setObjectName(QStringLiteral("FrmAtend_Procedimentos"));
}

std::function<void(int)>& TFrmAtend_Procedimentos::pAtualizaFila()
{
    static std::function<void(int)> atualiza;
    return atualiza;
}

} // namespace vemo

#include "moc_UAtend_Procedimentos.cpp"
