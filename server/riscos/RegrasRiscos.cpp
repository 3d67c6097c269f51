#include "RegrasRiscos.h"

#include "server/catalogos/RegrasCatalogos.h"

namespace vemo::server {

namespace {

bool altera(const AlteracaoCatalogo& a, const char* campo)
{
    for (const QString& c : a.alterados) {
        if (c.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString fRecusaRisco(const AlteracaoCatalogo& a)
{
    if (a.estado == RowState::Inserted || a.estado == RowState::Deleted)
        return fMsgCadastroBase();
    if (a.estado != RowState::Modified)
        return {};
    if (altera(a, "Descricao") || altera(a, "eSocial") || altera(a, "tabeSocial") || altera(a, "Tipo_Risco"))
        return fMsgCadastroBase();
    if (altera(a, "Status") && a.usuario != kIdUsuarioManutencao)
        return fMsgCadastroBase();
    if (altera(a, "codFatRis") && a.eSocialAntes == 0)
        return fMsgCadastroBase();
    return {};
}

QString fRecusaAgente(const AlteracaoCatalogo& a)
{
    const bool autorizado = a.usuario == kIdUsuarioManutencao || a.tipoUsuario == 1;
    switch (a.estado) {
    case RowState::Inserted:
        if (a.eSocialDepois == 0)
            return fMsgCadastroBase();
        if (a.statusDepois != 0 && !autorizado)
            return QStringLiteral("Somente o Supervisor pode desativar ou reativar um agente.");
        return {};
    case RowState::Modified:
        if (altera(a, "tabeSocial"))
            return fMsgCadastroBase();
        if (altera(a, "codFatRis") && a.eSocialAntes == 0)
            return fMsgCadastroBase();
        if (altera(a, "Status") && !autorizado)
            return QStringLiteral("Somente o Supervisor pode desativar ou reativar um agente.");
        return {};
    case RowState::Deleted:
        if (a.eSocialAntes == 0)
            return fMsgCadastroBase();
        return {};
    default:
        return {};
    }
}

QString fRecusaObrigDem(RowState estado, bool bAlterado, int iObrigDem, int iTipoUsuario)
{
    if (iTipoUsuario == 1)
        return {};
    const bool muda = estado == RowState::Inserted ? iObrigDem != 1 : estado == RowState::Modified && bAlterado;
    return muda ? QStringLiteral("Somente o Supervisor pode alterar \"Obrigatório no Demissional\".") : QString();
}

QString fRecusaExameAgente(int iObrigDemProduto, int iDemissional)
{
    return iObrigDemProduto == 0 && iDemissional != 0
               ? QStringLiteral("Este exame é obrigatório no demissional: não pode deixar de ser solicitado.")
               : QString();
}

} // namespace vemo::server
