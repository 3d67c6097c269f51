/*
 * Holds the fixed values, texts and checks behind an attendance's exam and disease lists as free
 * functions with no state, so each result depends only on the arguments. fPadroesExame gives a new
 * exam row its starting values and fComandoExame packs the text that inserts it.
 * fRecusaExclusaoExame picks the reason a delete is refused, and fMsgRecusaExame turns that reason
 * into words. The fItens lists name the coded columns by position.
 */
#include "UAtendItensRegras.h"

#include <QStringList>

namespace vemo::clinic {

QList<QPair<QString, QVariant>> fPadroesExame(const OrigemExame& o)
{
    // From the desk a partner's attendance is billed, any other paid at the
    // cashier; from the employee record it is always billed.
    const int pgto = o.doBalcao ? (o.atendimento >= 2 ? 2 : 1) : 2;
    // The exam flags follow the kind of attendance: kind 7 gives ASO 0, PPP 1 and Rel_Anual 1,
    // kind 8 gives all three 1, and a lower kind gives all three 0. For eSocial, any text other
    // than exactly "0" gives 1.
    return {
        {QStringLiteral("Estavel"), 0},
        {QStringLiteral("Ocupacional"), 1},
        {QStringLiteral("ASO"), o.tipoExame == 8 ? 1 : 0},
        {QStringLiteral("PPP"), o.tipoExame >= 7 ? 1 : 0},
        {QStringLiteral("Rel_Anual"), o.tipoExame >= 7 ? 1 : 0},
        {QStringLiteral("Pgto"), pgto},
        {QStringLiteral("Cobrado"), 1},
        {QStringLiteral("Exigencia"), 0},
        {QStringLiteral("DeveLaudo"), 1},
        {QStringLiteral("Resultado"), 0},
        {QStringLiteral("Tipo_UnidAtend"), o.instalacao == 3 ? 1 : 0},
        {QStringLiteral("Realizacao"), 0},
        {QStringLiteral("Orig_Registro"), 1},
        {QStringLiteral("indRecusa"), 1},
        {QStringLiteral("eSocial"), o.eSocialCliente == QLatin1String("0") ? 0 : 1},
        {QStringLiteral("Status"), 0},
    };
}

QString fComandoExame(const ComandoExame& c)
{
    QString s = QStringLiteral("I");
    for (const QVariant* v : {&c.app, &c.idEmpresa, &c.tipoUnidAtend, &c.idUnidAtend, &c.idPrestadora, &c.idCliente,
                              &c.idLocal, &c.idAtendimento, &c.idFuncionario, &c.tipoExame, &c.origRegistro,
                              &c.atendimento, &c.idExame}) {
        // An empty value still gets its ";" below, so every later value keeps its position in the
        // text.
        if (v->isValid() && !v->isNull())
            s += v->toString();
        s += u';';
    }
    return s;
}

RecusaExame fRecusaExclusaoExame(const QVariant& cobrado, int iID_Exame, int iID_EvS2221)
{
    // The null test comes first because toInt() of a NULL is 0, which would read as already
    // charged. This rule also wins over the next two: exam 17 with Cobrado 0 and an S-2221 event
    // answers reCobrado.
    if (!cobrado.isNull() && cobrado.isValid() && cobrado.toInt() == 0)
        return reCobrado;
    if (iID_Exame == 17 && iID_EvS2221 > 0)
        return reESocial;
    if (iID_Exame == 2 || (iID_Exame >= 4 && iID_Exame <= 7))
        return reExameMedico;
    return reNenhuma;
}

QString fMsgRecusaExame(RecusaExame r)
{
    switch (r) {
    case reCobrado:
        return QStringLiteral("Não é possível excluir este procedimento, pois consta no sistema como já cobrado.");
    case reESocial:
        return QStringLiteral("Não é possível excluir este procedimento, pois consta como enviado ao eSocial (S-2221).");
    case reExameMedico:
        return QStringLiteral("Não é possível excluir o exame médico.");
    case reNenhuma:
        break;
    }
    return QString();
}

std::optional<QColor> fCorFundoExame(const QVariant& status)
{
    if (!status.isNull() && status.isValid() && status.toInt() == 2)
        return QColor(0xC0, 0xDC, 0xC0); // money green
    return std::nullopt;
}

// The position in the list is the stored value, so a new text can only go at the end; the
// Resultado 0 of fPadroesExame shows as "Não Realizado".
QStringList fItensResultadoExame()
{
    return {QStringLiteral("Não Realizado"), QStringLiteral("Solicitado"), QStringLiteral("Normal"),
            QStringLiteral("Alterado")};
}

QStringList fItensStatusExame()
{
    return {QStringLiteral("Normal"), QStringLiteral("Pacote"), QStringLiteral("Aproveitamento")};
}

// The Pgto that fPadroesExame sets, 1 or 2, reads here as "Caixa" or "Faturamento".
QStringList fItensPgtoExame()
{
    return {QStringLiteral("Coberto"), QStringLiteral("Caixa"), QStringLiteral("Faturamento")};
}

QStringList fItensSimNao()
{
    return {QStringLiteral("Sim"), QStringLiteral("Não")};
}

QStringList fItensStatusGuia()
{
    return {QStringLiteral("Em Aberto"), QStringLiteral("Concluída")};
}

QString fCNAEFormatado(const QString& sCod_CNAE)
{
    // Cuts by position, so the code must come as bare digits: "8610101" becomes "8610-1/01".
    return sCod_CNAE.left(4) + u'-' + sCod_CNAE.mid(4, 1) + u'/' + sCod_CNAE.mid(5, 2);
}

QString fPerguntaNTEPAtendimento(const QString& sCod_CID10, const QString& sDescricao, const QString& sCod_CNAE,
                                 const QString& sCat1, const QString& sCat2)
{
    // The point goes in after the third character, so "J459" is shown as "J45.9".
    return QStringLiteral("Essa Doença ") + sCod_CID10.left(3) + u'.' + sCod_CID10.mid(3, 1) + QStringLiteral(" - ")
           + sDescricao + QStringLiteral(" tem Nexo Causal com o CNAE do Local (") + fCNAEFormatado(sCod_CNAE)
           + QStringLiteral("), conforme o intervalo da CID-10 (") + sCat1 + QStringLiteral(" - ") + sCat2
           + QStringLiteral(") do NTEP. Deseja realmente prosseguir?");
}

} // namespace vemo::clinic
