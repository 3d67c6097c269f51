/*
 * Decides, from values handed in, what a client's commercial, financial, operational and eSocial
 * data allow, and checks what was typed. The functions keep no state and run no query: they return
 * flags, texts, a search filter or SQL for the caller to use. For the transmitter, one kind code
 * drives the label, query, filter and title alike, so a new kind must be considered in each of
 * those functions.
 */
#include "URegrasClientes.h"

#include "core/rules/UTextos.h"
#include "platform/data/Format.h"

#include <QStringList>

namespace vemo::clients {

QString fTextoRAT(double dPct)
{
    return formatFloat(QStringLiteral("##0.00%"), dPct);
}

bool fComercialBloqueado(int iVendedorCliente, bool bUsuarioVendedor, int iUsuario, int iGerenteCml)
{
    // With client seller 7 and manager 3, seller 9 is locked out while users 7 and 3 are not; a
    // client without a seller (0) locks nobody.
    return iVendedorCliente > 0 && bUsuarioVendedor && iUsuario != iVendedorCliente && iUsuario != iGerenteCml;
}

HabFinanceiro fHabFinanceiro(bool bDireito, bool bDesprotegido, int iAtendimento, int iTipoEmpresa)
{
    HabFinanceiro h;
    h.contrato = bDireito;
    h.fiscais = bDireito && bDesprotegido;
    h.comContrato = bDireito && iAtendimento == 0;
    // Builds on comContrato, so a branch (type 2) without a contract, or seen without the right,
    // keeps the head office disabled.
    h.matriz = h.comContrato && iTipoEmpresa > 1;
    return h;
}

std::optional<QString> fCopiaEmailInvalida(const QString& sLista, bool bFinalComUltimo)
{
    QString texto = sLista;
    texto.remove(u'\r');
    texto.remove(u'\n');
    if (texto.isEmpty())
        return std::nullopt;
    // The final ";" is cut before the split and given back to the last part: "a;b;" is checked as
    // "a" and "b;", but as "a", "b" and "" when bFinalComUltimo is false.
    const bool pontoFinal = bFinalComUltimo && texto.endsWith(u';');
    if (pontoFinal)
        texto.chop(1);
    QStringList partes = texto.split(u';', Qt::KeepEmptyParts);
    if (pontoFinal)
        partes.last() += u';';
    for (const QString& parte : partes) {
        // A refused empty part comes back as an optional holding "", so a caller must test the
        // optional and not the text.
        if (!fValidaEmail(parte))
            return parte;
    }
    return std::nullopt;
}

bool fMesValido(const QString& sMes)
{
    if (sMes.isEmpty())
        return true;
    bool ok = false;
    const int mes = sMes.toInt(&ok);
    return ok && mes >= 1 && mes <= 12;
}

HabDocumento fHabDocumento(bool bDireito, int iTipo)
{
    return {bDireito, bDireito && iTipo == 1};
}

QString fTextoTransmissor(int iTransmissor)
{
    switch (iTransmissor) {
    case trPrestador:
        return QStringLiteral("Prestador de SST - Procurador");
    case trEmpregador:
        return QStringLiteral("Empregador - Empresa");
    case trContador:
        return QStringLiteral("Contador - Procurador");
    default:
        return {};
    }
}

QString fSQLTransmissor(int iTransmissor, int iID)
{
    // The id condition sits in the ON clause, so a WHERE or another INNER JOIN can follow
    // directly; other kinds are filtered by the certificate join alone.
    QString sql = QStringLiteral("SELECT P.Nome FROM Pessoas P INNER JOIN Pess_Certs PC ON PC.ID_Pessoa = P.ID_Pessoa"
                                 " AND P.ID_Pessoa = %1")
                      .arg(iID);
    if (iTransmissor == trPrestador)
        sql += QStringLiteral(" WHERE P.Empresa = 1");
    else if (iTransmissor == trContador)
        sql += QStringLiteral(" INNER JOIN Parc_Cfg PCfg ON PCfg.ID_Parceiro = P.ID_Pessoa AND PCfg.Contabilidade = 0");
    return sql;
}

FiltroPesquisa fFiltroTransmissor(int iTransmissor)
{
    return FiltroPesquisa{iTransmissor == trContador ? QStringLiteral("TransmissorContador")
                                                     : QStringLiteral("TransmissorPrestador")};
}

QString fTituloTransmissor(int iTransmissor)
{
    return iTransmissor == trContador ? QStringLiteral("Contabilidade *Procurador com Certificado")
                                      : QStringLiteral("Prestador de SST *Procurador com Certificado");
}

QString fFaltaTransmissor(int iTransmissor, bool bSemID, bool bSemNome)
{
    if (iTransmissor == trEmpregador || iTransmissor == 0 || (!bSemID && !bSemNome))
        return {};
    return QStringLiteral("- ") + fTextoTransmissor(iTransmissor) + u'\r';
}

} // namespace vemo::clients
