#include "ULinkCadastro.h"

#include "UControlesCadastro.h"
#include "UFuncoes.h"
#include "UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QScopeGuard>

namespace vemo {

QLabel* fLinkCadastro(QWidget* Pai, const char* sNome, const QString& sTexto)
{
    QLabel* l = MakeLabel(Pai, sNome, QStringLiteral("<a href=\"#\">%1</a>").arg(sTexto.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QVariant fCadastroDaLista(qint16 iModulo, ClientDataSet* Pesquisa, const FiltroPesquisa& Filtro, const QString& sTitulo,
                          const char* sCampoID, DBLookupComboBox* Lista, ClientDataSet* CdsLista, const QString& sSQLItem,
                          const QString& sCampoPadrao)
{
    const auto fecha = qScopeGuard([Pesquisa] { Pesquisa->Close(); });
    if (fPesquisar(iModulo, Pesquisa, Filtro, sCampoPadrao, sTitulo, fManutencaoCadGeral(), 1, 1) != mrOk)
        return {};
    const QVariant id = Pesquisa->FieldByName(QString::fromLatin1(sCampoID))->Value();
    if (!fEscreveCampo(Lista, id))
        return {};
    pRetornaDataSetServer(CdsLista, sSQLItem, {{QStringLiteral("ID"), id}});
    return id;
}

} // namespace vemo
