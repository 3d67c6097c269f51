/*
 * Pure decisions for the environment and position editors: values come in, and a flag, text, query
 * or small struct comes out, with no state kept between calls. The position's rules build on the
 * environment's, so a change in fEditavelLinha or fCmbLevantamentoAmbiente also reaches
 * fGFIPEditavel or fCmbLevantamentoCargo. The item and button conversions come in pairs, one for
 * showing a stored value and one for storing a choice, and both halves must change together.
 */
#include "UMRLotacoesRegras.h"

#include "UMRPPRARegras.h"

#include <QList>
#include <QVariant>

namespace vemo::riskmaps {

bool fEditavelLinha(const LinhaEditor& l)
{
    if (l.Status == 2)
        return false;
    return (l.iModo == kModoPPRA || l.iModo == kModoAdendoPPRA) && l.iEditavel >= 1
        && l.ID_AdendoSeq == l.iLevantamento;
}

bool fGFIPEditavel(const LinhaEditor& l)
{
    if (fEditavelLinha(l))
        return true;
    // This branch does not look at Status, so in the LTCAT a row with Status 2 can still have its
    // code changed.
    return l.iModo == kModoLTCAT && l.iEditavel > 0 && l.ID_AdendoSeq == l.iLevantamento;
}

bool fCmbLevantamentoAmbiente(int iModo, int iEditavel)
{
    return iModo == kModoAdendoPPRA && iEditavel > 0;
}

bool fCmbLevantamentoCargo(int iModo, int iEditavel, int iLevantamento, int iAmbAdendoSeq, int iAmbOpc_Adendo,
                           int iAmbStatus)
{
    if (!fCmbLevantamentoAmbiente(iModo, iEditavel) || iAmbAdendoSeq != iLevantamento)
        return false;
    // Opc_Adendo 1 reads differently by Status: on an active environment it means deactivated by
    // the addendum, so the combo is off; on one with Status 2 it means reactivated, so the combo
    // is on.
    return iAmbOpc_Adendo == 0 || (iAmbStatus == 2 && iAmbOpc_Adendo == 1);
}

MudancaLevantamento fMudaLevantamento(int iItem, int iID_Adendo, int iLevantamento, int iStatus)
{
    MudancaLevantamento m;
    // No selection (-1) counts as item 0.
    if (iItem <= 0) {
        m.ID_AdendoSeq = iID_Adendo;
        m.bMudaOpc = true;
        m.Opc_Adendo = 0;
    } else {
        m.ID_AdendoSeq = iLevantamento;
        m.bMudaOpc = iStatus == 2;
        // Counts only when bMudaOpc is set; for a row that is not deactivated the caller must
        // leave the stored Opc_Adendo alone.
        m.Opc_Adendo = 1;
    }
    return m;
}

CaixaDesativar fCaixaDesativarAmbiente(const EstadoDesativar& e)
{
    CaixaDesativar c;
    // Here the box is shown whatever the combo says, but answers only at editable mark 2, a
    // stricter test than the 1 that suffices for the row's other fields.
    if (e.iModo == kModoPPRA && e.bEventoS1060) {
        c.sCampo = QStringLiteral("Status");
        c.sMarcado = QStringLiteral("2");
        c.sDesmarcado = QStringLiteral("3");
        c.sTexto = QStringLiteral("Desativar");
        c.bHabilitado = e.Status != 2 && e.iEditavel == 2;
        c.bVisivel = true;
        return c;
    }
    c.sCampo = QStringLiteral("Opc_Adendo");
    c.sMarcado = QStringLiteral("1");
    c.sDesmarcado = QStringLiteral("0");
    c.sTexto = e.Status == 2 ? QStringLiteral("Reativar") : QStringLiteral("Desativar");
    // A "Reativar" box is therefore display only: the reactivation is written by the combo,
    // through fMudaLevantamento's Opc_Adendo 1.
    c.bHabilitado = e.Status != 2;
    c.bVisivel = e.bCmbHabilitado && e.iItemCmb >= 1;
    return c;
}

QStringList fItensGFIP()
{
    // The positions matter: items 0 and 6 are headings, and fItemGFIP and fGFIPDoItem count on
    // them being there.
    return {
        QStringLiteral("* Para os trabalhadores com apenas um vínculo empregatício (ou uma fonte pagadora), informar os "
                       "códigos a seguir, conforme o caso:"),
        QStringLiteral("Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto."),
        QStringLiteral("01 - Não exposição a agente nocivo. Trabalhador já esteve exposto."),
        QStringLiteral("02 - Exposição a agente nocivo (aposentadoria especial aos 15 anos de trabalho)."),
        QStringLiteral("03 - Exposição a agente nocivo (aposentadoria especial aos 20 anos de trabalho)."),
        QStringLiteral("04 - Exposição a agente nocivo (aposentadoria especial aos 25 anos de trabalho)."),
        QStringLiteral("* Para os trabalhadores com mais de um vínculo empregatício (ou mais de uma fonte pagadora), "
                       "informar os códigos a seguir:"),
        QStringLiteral("05 - Não exposto a agente nocivo;"),
        QStringLiteral("06 - Exposição a agente nocivo (aposentadoria especial aos 15 anos de trabalho)."),
        QStringLiteral("07 - Exposição a agente nocivo (aposentadoria especial aos 20 anos de trabalho)."),
        QStringLiteral("08 - Exposição a agente nocivo (aposentadoria especial aos 25 anos de trabalho)."),
        QStringLiteral("99 - Não Aplicável."),
    };
}

int fItemGFIP(int iGFIP)
{
    // The second heading shifts these codes by one more place: code 4 is item 5, but code 5 is
    // item 7 and code 8 is item 10.
    if (iGFIP >= 5 && iGFIP <= 8)
        return iGFIP + 2;
    if (iGFIP >= 0 && iGFIP <= 4)
        return iGFIP + 1;
    return 11;
}

int fGFIPDoItem(int iItem)
{
    if (iItem >= 1 && iItem <= 5)
        return iItem - 1;
    if (iItem >= 7 && iItem <= 10)
        return iItem - 2;
    // Reached by the headings 0 and 6, by item 11 and by no selection.
    return 99;
}

QString fTextoJornada(const QVariant& vValor, bool bHoras)
{
    if (!vValor.isValid() || vValor.isNull())
        return QString();
    const int v = vValor.toInt();
    if (!bHoras)
        return QString::number(v);
    // The value is hours times 100 plus minutes, not a count of minutes: 830 gives 8 and 30, shown
    // "08:30". Null was returned as empty text above, so it stays distinct from 0, shown "00:00".
    return QStringLiteral("%1:%2").arg(v / 100, 2, 10, QLatin1Char('0')).arg(v % 100, 2, 10, QLatin1Char('0'));
}

QString fEdicaoJornada(const QVariant& vValor, bool bHoras)
{
    if (!vValor.isValid() || vValor.isNull())
        return QString();
    // Padding to four digits keeps the hour's leading zero: 830 is edited as "0830".
    return bHoras ? QStringLiteral("%1").arg(vValor.toInt(), 4, 10, QLatin1Char('0')) : QString::number(vValor.toInt());
}

QString fUnidadeJornada(int iTipo_Jornada, int iTipo_Reveza)
{
    // Tipo_Reveza matters only for Tipo_Jornada 1; for the others it is ignored.
    if (iTipo_Jornada != 1)
        return QStringLiteral("hh:mm");
    switch (iTipo_Reveza) {
    case 1:
        return QStringLiteral("Dias");
    case 2:
        return QStringLiteral("Meses");
    default:
        return QStringLiteral("hh:mm");
    }
}

QStringList fItensReveza()
{
    return {QStringLiteral("Horas"), QStringLiteral("Dias"), QStringLiteral("Meses")};
}

int fBotaoChkListCargo(const QVariant& vValor)
{
    if (!vValor.isValid() || vValor.isNull() || vValor.toString().trimmed().isEmpty())
        return 0;
    const int v = vValor.toInt();
    return v == 1 || v == 2 ? v : 0;
}

int fValorChkListCargo(int iBotao)
{
    return iBotao == 1 || iBotao == 2 ? iBotao : 0;
}

int fBotaoChkListEPI(bool bEficaz, const QVariant& vValor)
{
    // Needed because an empty value converts to 0, which in the Eficaz list is "Sim"; without this
    // test an unanswered item would show as effective.
    const bool vazio = !vValor.isValid() || vValor.isNull() || vValor.toString().trimmed().isEmpty();
    const int sim = bEficaz ? 0 : 1;
    return !vazio && vValor.toInt() == sim ? 0 : 1;
}

int fValorChkListEPI(bool bEficaz, int iBotao)
{
    if (bEficaz)
        return iBotao == 0 ? 0 : 1;
    return iBotao == 0 ? 1 : 2;
}

const QList<CatalogoConstrucao>& fCatalogosConstrucao()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<CatalogoConstrucao> l = {
        {"Coberturas", "ID_Cobertura", 126, "Coberturas", "Cobertura"},
        {"Estruturas", "ID_Estrutura", 127, "Estruturas", "Estrutura"},
        {"Janelas", "ID_Janela", 128, "Janelas", "Janelas"},
        {"Pisos", "ID_Piso", 129, "Pisos", "Piso"},
        {"Ventilacoes", "ID_Ventilacao", 130, "Ventilações", "Ventilação"},
        {"Iluminacoes", "ID_Iluminacao", 131, "Iluminações", "Iluminação"},
    };
    return l;
}

QString fSqlItemConstrucao(const CatalogoConstrucao& c, const QVariant& vID)
{
    // Invalid, null and non-numeric values become 0 and then -1 below, so the query stays valid
    // but finds no row. Status is not tested, so a chosen item that is no longer active still
    // shows.
    const qint64 id = vID.isValid() && !vID.isNull() ? vID.toLongLong() : 0;
    return QStringLiteral("SELECT %1, Descricao FROM %2 WHERE %1 = %3")
        .arg(QString::fromLatin1(c.sChave), QString::fromLatin1(c.sTabela))
        .arg(id < 1 ? -1 : id);
}

QString fSqlListaConstrucao(const CatalogoConstrucao& c)
{
    // Table and key names cannot be bound as parameters, so they are pasted in; they must come
    // from the constants of fCatalogosConstrucao.
    return QStringLiteral("SELECT %1, Descricao FROM %2 WHERE Status = 0 ORDER BY Descricao")
        .arg(QString::fromLatin1(c.sChave), QString::fromLatin1(c.sTabela));
}

QString fTituloEditor(int iModo, const QString& sLugar)
{
    QString t;
    switch (iModo) {
    case kModoLTCAT:
        t = QStringLiteral("Vemo® q5 - Elaboração do LTCAT (");
        break;
    case kModoPCMSO:
        t = QStringLiteral("Vemo® q5 - Elaboração do PCMSO (");
        break;
    case kModoAdendoPPRA:
        t = QStringLiteral("Vemo® q5 - Elaboração do Adendo PPRA (");
        break;
    case kModoAdendoPCMSO:
        t = QStringLiteral("Vemo® q5 - Elaboração do Adendo PCMSO (");
        break;
    // Covers the PPRA and any mode not listed above.
    default:
        t = QStringLiteral("Vemo® q5 - Elaboração do PPRA (");
    }
    return t + sLugar + u')';
}

} // namespace vemo::riskmaps
