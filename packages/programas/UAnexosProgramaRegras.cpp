/*
 * Turns column values into the texts, colours and numbers the annex tables print. Coded columns
 * pass through one reader that maps null and unreadable values to nothing, so the switches on them
 * end in their default branch and print nothing. The functions keep no state between calls: the
 * gap before a technique remembers its agent in the caller's variable, and the renumbering of
 * positions writes straight into the caller's dataset and moves its cursor.
 */
#include "UAnexosProgramaRegras.h"

#include "UPPRAAnexoIRegras.h"

#include "platform/data/ClientDataSet.h"

#include <QDate>

#include <cmath>

namespace vemo::packs {

namespace {

// A null never reaches toInt, so ok stays false and the result is empty, as for text that is not a
// number. Callers fall back to -1, which no case uses; without this a null would read as code 0, a
// real verdict, limit kind and sex.
std::optional<int> fCodigo(const QVariant& v)
{
    bool ok = false;
    const int i = v.isNull() ? -1 : v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return i;
}

} // namespace

std::optional<Consideracao> fConsideracaoPonto(const QVariant& tipoLimite, const QVariant& consideracao)
{
    // A null limit kind gives -1 and so takes the minimum wording, like any code other than 0.
    const bool maximo = fCodigo(tipoLimite).value_or(-1) == 0;
    switch (fCodigo(consideracao).value_or(-1)) {
    case 0:
        return Consideracao{maximo ? QStringLiteral("Abaixo do Limite de Tolerância")
                                   : QStringLiteral("Acima do Minímo Exigido"),
                            Qt::black};
    case 1:
        return Consideracao{maximo ? QStringLiteral("Dentro do Limite de Tolerância")
                                   : QStringLiteral("Dentro do Minímo Exigido"),
                            kCorLaranja};
    case 2:
        return Consideracao{maximo ? QStringLiteral("Acima do Limite de Tolerância")
                                   : QStringLiteral("Abaixo do Minímo Exigido"),
                            Qt::red};
    default:
        return std::nullopt;
    }
}

std::optional<Consideracao> fConsideracaoIluminamento(const QVariant& consideracao)
{
    switch (fCodigo(consideracao).value_or(-1)) {
    case 0:
        return Consideracao{QStringLiteral("Acima do Mínimo Exigido"), Qt::black};
    case 1:
        return Consideracao{QStringLiteral("Dentro do Mínimo Exigido"), kCorLaranja};
    case 2:
        return Consideracao{QStringLiteral("Abaixo do Mínimo Exigido"), Qt::red};
    default:
        return std::nullopt;
    }
}

QString fValorComUnidade(const QVariant& valor, const QString& sUnidade)
{
    return fNumero(valor) + u' ' + sUnidade;
}

QString fValorOuTraco(const QVariant& valor, const QString& sUnidade)
{
    const QString n = fNumero(valor);
    return n.isEmpty() ? QStringLiteral("-") : n + u' ' + sUnidade;
}

QString fDose(const QVariant& valor)
{
    const QString n = fNumero(valor);
    return n.isEmpty() ? QStringLiteral("-") : n + QStringLiteral(" %");
}

// The caller keeps iAgenteAnterior between calls and must start it with a value no agent has. From
// 0, agents 5, 5, 7 with iAltura 10 give 0, 10, 0.
int fAlturaTecnica(qint64& iAgenteAnterior, qint64 iAgente, int iAltura)
{
    if (iAgente == iAgenteAnterior)
        return iAltura;
    iAgenteAnterior = iAgente;
    return 0;
}

QString fRotuloAdendo(const QVariant& adendo, const QVariant& data)
{
    QString s = QStringLiteral("NºADENDO: ") + adendo.toString();
    const QDate d = data.toDate();
    if (!data.isNull() && d.isValid())
        s += QStringLiteral(" – DATA ADENDO: ") + d.toString(QStringLiteral("dd/MM/yyyy"));
    return s;
}

QString fPrefixoRisco(const QVariant& tipoRisco, PrefixosRisco Tabela)
{
    switch (fCodigo(tipoRisco).value_or(-1)) {
    case 1:
        return QStringLiteral("(F) ");
    case 2:
        return QStringLiteral("(Q) ");
    case 3:
        return QStringLiteral("(B) ");
    case 4:
        return QStringLiteral("(E) ");
    case 5:
        return Tabela == PrefixosRisco::ListaNR32 ? QStringLiteral("(M) ") : QStringLiteral("(A/M) ");
    case 6:
        switch (Tabela) {
        case PrefixosRisco::TabelaExames:
            return QStringLiteral("(AFR) ");
        case PrefixosRisco::TabelaExamesAdendo:
            return QStringLiteral("(SRE) ");
        case PrefixosRisco::ListaNR32:
            return QStringLiteral("(0) ");
        }
        // Reached only if Tabela holds a value outside the three listed; kind 6 is the one whose
        // prefix differs in all three tables.
        return {};
    default:
        return {};
    }
}

QString fFatoresRisco(const QList<QPair<QVariant, QString>>& riscos, PrefixosRisco Tabela)
{
    QStringList partes;
    for (const auto& [tipo, agente] : riscos) {
        const QString prefixo = fPrefixoRisco(tipo, Tabela);
        // An unknown kind is skipped before the join, so it leaves no stray "; " behind.
        if (!prefixo.isEmpty())
            partes << prefixo + agente;
    }
    return partes.join(QStringLiteral("; "));
}

QString fSexoExame(const QVariant& sexo)
{
    switch (fCodigo(sexo).value_or(-1)) {
    case 0:
        return QStringLiteral("M");
    case 1:
        return QStringLiteral("F");
    case 2:
        return QStringLiteral("A");
    default:
        return {};
    }
}

ColunasFuncionarios fColunasFuncionarios(const QStringList& nomes)
{
    // Half the count, ties to the even number (1 -> 0, 3 -> 2, 5 -> 2, 7 -> 4).
    const int h = int(std::nearbyint(nomes.size() / 2.0));
    ColunasFuncionarios c;
    // Five names give h = 2: two go to the first column and three to the second. One name gives h
    // = 0, and the h > 0 test keeps it in the first column.
    for (int i = 0; i < nomes.size(); ++i)
        (h > 0 && i + 1 > h ? c.segunda : c.primeira) << nomes[i];
    return c;
}

bool pNumeraCargosPorLotacao(ClientDataSet* Cds)
{
    if (Cds->RecordCount() <= 1)
        return false;
    const int n = Cds->RecordCount();
    // Record numbers start at 1 and the loop stops before n, so the last row's number is not
    // tested. Any other row with a number other than 1 means the order was kept, and the cursor
    // returns to the first row with nothing written.
    for (int i = 1; i < n; ++i) {
        Cds->SetRecNo(i);
        if (Cds->FieldByName(QStringLiteral("POSICAO_Cargo"))->AsInteger() != 1) {
            Cds->First();
            return false;
        }
    }
    int numero = 1;
    QVariant lotacao;
    for (Cds->First(); !Cds->Eof(); Cds->Next()) {
        const QVariant atual = Cds->FieldByName(QStringLiteral("ID_Lotacao"))->Value();
        // The first row has no predecessor, so it must not count as a change. Only neighbours are
        // compared: environments A, A, B, A give 1, 1, 2, 3, so the rows have to come grouped by
        // ID_Lotacao.
        if (Cds->RecNo() > 1 && atual != lotacao)
            ++numero;
        lotacao = atual;
        Cds->Edit();
        Cds->FieldByName(QStringLiteral("POSICAO_Cargo"))->SetAsInteger(numero);
        Cds->Post();
    }
    Cds->First();
    return true;
}

RichDocument fTextoJustificado(const QString& sTexto, const QFont& Fonte)
{
    // Fonte applies to plain text only; an RTF text is read without it. The loop below then
    // replaces the alignment of every paragraph, including any the RTF set itself.
    RichDocument d = IsRtf(sTexto) ? ReadRtf(sTexto)
                                   : RichDocument::FromPlainText(sTexto, RichCharFormat::FromFont(Fonte));
    for (RichParagraph& p : d.paragraphs)
        p.alignment = RichAlign::Justify;
    return d;
}

} // namespace vemo::packs
