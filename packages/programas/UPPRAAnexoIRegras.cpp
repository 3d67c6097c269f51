#include "UPPRAAnexoIRegras.h"

#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QLocale>

namespace vemo::packs {

namespace {

// A code of a list of texts; a null or unknown code gives no text.
QString fTextoCodigo(const QVariant& codigo, std::initializer_list<const char*> textos)
{
    // ok stays false for a null, so nulls, text that is not a number and codes outside the list
    // all leave by the same test.
    bool ok = false;
    const int i = codigo.isNull() ? -1 : codigo.toInt(&ok);
    if (!ok || i < 0 || i >= int(textos.size()))
        return {};
    // The literals hold accented letters, so they are decoded as UTF-8.
    return QString::fromUtf8(*(textos.begin() + i));
}

bool fCodigoZero(const QVariant& codigo)
{
    bool ok = false;
    // The conversion must run before ok is read. Null and text that is not a number are both "not
    // zero", although toInt gives 0 for them.
    return !codigo.isNull() && codigo.toInt(&ok) == 0 && ok;
}

} // namespace

QString fNumero(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    // Fifteen significant digits hide binary rounding noise: a computed 0.1 + 0.2 prints "0,3".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.toDouble(), 'g', 15);
}

QString fHoraMinuto(const QVariant& hhmm)
{
    if (hhmm.isNull() || !hhmm.isValid())
        return {};
    const int v = hhmm.toInt();
    // Both halves are padded to two digits, so 5 gives "00:05".
    return QStringLiteral("%1:%2").arg(v / 100, 2, 10, QLatin1Char('0')).arg(v % 100, 2, 10, QLatin1Char('0'));
}

QString fFrequenciaExposicao(const QVariant& codigo)
{
    // The code is the position in the list, so reordering or inserting a text changes the meaning
    // of stored codes. The same holds for the two functions below.
    return fTextoCodigo(codigo, {"N/A", "Eventual", "Intermitente", "Permanente"});
}

QString fIntensidadeExposicao(const QVariant& codigo)
{
    return fTextoCodigo(codigo, {"N/A", "Baixa", "Média", "Alta"});
}

QString fGrauRisco(const QVariant& codigo)
{
    return fTextoCodigo(codigo, {"N/A", "Baixo", "Médio", "Alto", "Iminente"});
}

QString fEficaz(const QVariant& codigo)
{
    // A null efficacy prints "N".
    return fCodigoZero(codigo) ? QStringLiteral("S") : QStringLiteral("N");
}

bool fFotoGuardada(const QVariant& flag)
{
    return fCodigoZero(flag);
}

QString fAtividadeCargo(const QVariant& tipo, const QString& sAtivLev, const QString& sAtivCBO)
{
    // A null would convert to 0 and pick the surveyed text.
    if (tipo.isNull())
        return {};
    switch (tipo.toInt()) {
    case 0:
        return sAtivLev;
    case 1:
        return sAtivCBO;
    default:
        return {};
    }
}

QString fJornadaCargo(const QVariant& tipoJornada, const QVariant& jornadaDiaria, const QVariant& tipoReveza,
                      const QVariant& revezaX, const QVariant& revezaY)
{
    // A null tipoJornada is not zero here, so it goes on to the shift regime.
    if (fCodigoZero(tipoJornada))
        return jornadaDiaria.isNull() ? QString() : fHoraMinuto(jornadaDiaria) + QStringLiteral(" (hh:mm)");
    if (revezaX.isNull() || revezaY.isNull())
        return {};
    const QString x = QStringLiteral(" X ");
    // A null unit becomes -1 to reach the default case instead of being read as hours.
    const int unidade = tipoReveza.isNull() ? -1 : tipoReveza.toInt();
    switch (unidade) {
    case 0:
        // Only in hours are the two sides hhmm numbers: 1200 and 3600 give "12:00 X 36:00 Em Horas
        // (hh:mm)". In the other units they are plain quantities.
        return fHoraMinuto(revezaX) + x + fHoraMinuto(revezaY) + QStringLiteral(" Em Horas (hh:mm)");
    case 1:
        return fNumero(revezaX) + x + fNumero(revezaY) + QStringLiteral(" Em Dias");
    case 2:
        return fNumero(revezaX) + x + fNumero(revezaY) + QStringLiteral(" Em Meses");
    default:
        return fNumero(revezaX) + x + fNumero(revezaY);
    }
}

QString fCodigoCBO(const QString& sCodigo)
{
    const QString c = sCodigo.trimmed();
    // Only the length is checked: "782510" becomes "7825-10", and a code already masked has seven
    // characters and passes unchanged.
    if (c.size() != 6)
        return c;
    return c.left(4) + QLatin1Char('-') + c.mid(4);
}

QString fValorUnidade(const QVariant& valor, const QString& sUnidade)
{
    // A measured 0 is a value and prints with its unit; only a missing one gives "N/A".
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("N/A");
    return fNumero(valor) + QLatin1Char(' ') + sUnidade;
}

QString fOuNA(const QString& sTexto)
{
    return sTexto.trimmed().isEmpty() ? QStringLiteral("N/A") : sTexto;
}

QString fTituloLimite(const QVariant& tipoLimite)
{
    return fCodigoZero(tipoLimite) ? QStringLiteral("Limite de Tolerância") : QStringLiteral("Mínimo Exigido");
}

QString fRotuloCodigo(const QString& sDescricao, const QString& sCodigo)
{
    return sDescricao + QStringLiteral(" (") + sCodigo + QLatin1Char(')');
}

int fAlturaRotuloBloco(const QString& sRotulo)
{
    return sRotulo.size() > 61 ? 44 : 22;
}

AlturaAgente fAlturaRotuloAgente(const QString& sRotulo)
{
    // The longest limit is tested first, since a label above 140 characters also passes the test
    // for 71. Exactly 140 gives {40, 10} and exactly 71 gives {22, 2}.
    if (sRotulo.size() > 140)
        return {60, 20};
    if (sRotulo.size() > 71)
        return {40, 10};
    return {22, 2};
}

QString fNumeroItem(int iNumero)
{
    // Two digits is a minimum: 3 gives "03", 112 stays "112".
    return QStringLiteral("%1").arg(iNumero, 2, 10, QLatin1Char('0'));
}

QString fLinhaMedida(int iNumero, const QString& sDescricao)
{
    return fNumeroItem(iNumero) + QString(7, QLatin1Char(' ')) + sDescricao;
}

ListaDuasColunas fListaDuasColunas(const QStringList& descricoes)
{
    ListaDuasColunas l;
    for (int i = 0; i < descricoes.size(); ++i) {
        const int numero = i + 1;
        // Numbers and descriptions are appended in pairs, so equal indexes match on each side.
        // Three items give 01 and 03 on the left and 02 on the right; the left has at most one
        // more.
        if (numero % 2 == 1) {
            l.numerosEsquerda << fNumeroItem(numero);
            l.descricoesEsquerda << descricoes[i];
        } else {
            l.numerosDireita << fNumeroItem(numero);
            l.descricoesDireita << descricoes[i];
        }
    }
    return l;
}

QString fArquivoFoto(qint64 iID_Lotacao, qint64 iID_Cargo, int iFoto)
{
    QString s = QStringLiteral("LT") + QString::number(iID_Lotacao);
    // Environment 12, position 5, photo 1 gives "LT12CG5_01.jpg"; without a position it is
    // "LT12_01.jpg".
    if (iID_Cargo != 0)
        s += QStringLiteral("CG") + QString::number(iID_Cargo);
    return s + QStringLiteral("_0") + QString::number(iFoto) + QStringLiteral(".jpg");
}

QString fPastaFotos(qint64 iID_Cliente, qint64 iID_MapRisco)
{
    // A relative path with no closing backslash, so a file name needs a separator before it.
    return QStringLiteral("Documentos\\ID_CLI") + QString::number(iID_Cliente) + QStringLiteral("\\PPRA\\ID_MR")
           + QString::number(iID_MapRisco);
}

IndiceLinhas::IndiceLinhas(ClientDataSet* Cds, const QString& sChaves)
{
    const QStringList nomes = sChaves.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QList<Field*> campos;
    // The fields are looked up once, before the scan, and read again at each row.
    for (const QString& nome : nomes)
        campos << Cds->FieldByName(nome);
    // The scan moves the dataset's cursor and leaves it on the first row, so the caller's position
    // is lost.
    Cds->First();
    while (!Cds->Eof()) {
        QVariantList valores;
        for (Field* f : campos)
            valores << f->Value();
        // Only row positions are stored. Once the dataset is sorted, filtered or edited they may
        // point to other rows, and the index must be built again.
        m_linhas[chave(valores)] << Cds->RecNo();
        Cds->Next();
    }
    Cds->First();
}

QList<int> IndiceLinhas::Linhas(const QVariantList& valores) const
{
    // The values must come in the order of the key fields. An unknown key gives an empty list.
    return m_linhas.value(chave(valores));
}

QString IndiceLinhas::chave(const QVariantList& valores)
{
    QString s;
    // The closing bar keeps (1, 23) and (12, 3) apart, as "1|23|" and "12|3|". Null and text carry
    // a marker character, so null differs from 0 and the text "12" from the number 12; a lookup
    // must therefore pass the same kind of value as the field holds. Integer types of different
    // widths give the same key.
    for (const QVariant& v : valores)
        s += (v.isNull()                             ? QStringLiteral("\x01")
              : v.typeId() == QMetaType::QString ? QStringLiteral("\x02") + v.toString()
                                                   : QString::number(v.toLongLong()))
             + QLatin1Char('|');
    return s;
}

} // namespace vemo::packs

namespace vemo::packs {

namespace {

bool fZero(const QVariant& v)
{
    // Null is excluded first, so a missing value does not make a row count as the initial survey.
    return !v.isNull() && v.isValid() && v.toInt() == 0;
}

bool fInicial(const QVariant& ID_Levantamento, const QVariant& ID_Adendo, const QVariant& Opc_Adendo)
{
    return fZero(ID_Levantamento) && fZero(ID_Adendo) && fZero(Opc_Adendo);
}

const QString kInicial = QStringLiteral("Levantamento Inicial");
const QString kAdendo = QStringLiteral("Adendo ");

} // namespace

QString fOrigemBloco(const QVariant& ID_Levantamento, const QVariant& ID_Adendo, const QVariant& ID_AdendoSeq,
                     const QVariant& Opc_Adendo)
{
    if (fInicial(ID_Levantamento, ID_Adendo, Opc_Adendo))
        return kInicial;
    // A null ID_Adendo converts to 0 and falls to the sequence: ID_Adendo 2 gives "Adendo 2",
    // while 0 with sequence 3 gives "Adendo 3".
    return kAdendo + (ID_Adendo.toInt() > 0 ? ID_Adendo.toString() : ID_AdendoSeq.toString());
}

QString fOrigemRisco(const QVariant& ID_Levantamento, const QVariant& ID_Adendo, const QVariant& ID_AdendoSeq,
                     const QVariant& Opc_Adendo)
{
    if (fInicial(ID_Levantamento, ID_Adendo, Opc_Adendo))
        return kInicial;
    // Only a missing sequence falls back to the survey; a sequence of 0 is printed as it is.
    return kAdendo + (ID_AdendoSeq.isNull() || !ID_AdendoSeq.isValid() ? ID_Levantamento : ID_AdendoSeq).toString();
}

QString fStatusBloco(const QVariant& Opc_Adendo, const QVariant& ID_Levantamento, const QVariant& ID_AdendoSeq)
{
    // A null option converts to 0 here and does not exclude the row, whereas fInicial requires a
    // real 0.
    if (Opc_Adendo.toInt() != 0)
        return QStringLiteral("Excluído");
    // Survey 1 taken up by 2 is "Mantido"; 2 taken up by 2 is "Incluído".
    return ID_Levantamento.toInt() < ID_AdendoSeq.toInt() ? QStringLiteral("Mantido") : QStringLiteral("Incluído");
}

QString fStatusCargo(const QVariant& Opc_Adendo, const QVariant& ID_Levantamento, const QVariant& ID_AdendoSeq,
                     const QVariant& ID_AdendoSeqRisco)
{
    // Must come before fStatusBloco, which would read the null as 0 and still return a status.
    if (ID_AdendoSeq.isNull() || !ID_AdendoSeq.isValid())
        return ID_AdendoSeqRisco.toString();
    return fStatusBloco(Opc_Adendo, ID_Levantamento, ID_AdendoSeq);
}

QString fStatusRisco(const QVariant& Opc_Adendo, const QVariant& ID_Levantamento, const QVariant& ID_AdendoSeqCargo,
                     bool bBlocoExcluido)
{
    if (bBlocoExcluido || Opc_Adendo.toInt() != 0)
        return QStringLiteral("Excluído");
    // Tests for a difference, not for a lower survey as fStatusBloco does: survey 3 against 2 is
    // "Mantido" here and "Incluído" there.
    return ID_Levantamento.toInt() != ID_AdendoSeqCargo.toInt() ? QStringLiteral("Mantido") : QStringLiteral("Incluído");
}

bool fNaoAplicavelAdendo(const QVariant& ID_TecUtilizada, const QString& sUnidade, const QVariant& ID_UniMedida,
                         const QVariant& ID_Risco)
{
    const int tecnica = ID_TecUtilizada.toInt();
    if (tecnica == 12 && sUnidade.trimmed().toUpper() != QStringLiteral("QUALITATIVA"))
        return true;
    // fZero keeps nulls out: a missing technique or unit does not meet this rule, though tecnica
    // above would hold 0 for it.
    if (fZero(ID_TecUtilizada) && fZero(ID_UniMedida))
        return true;
    return ID_Risco.toInt() == 6;
}

QString fNivelObtidoAdendo(const QVariant& Nivel1, const QVariant& Nivel2, const QString& sUnidade)
{
    const auto presente = [](const QVariant& v) { return v.isValid() && !v.isNull(); };
    // Two levels are joined even when equal, so 80 and 80 print "80 à 80" before the unit. With
    // only the second present the result is "N/A", because the fallback looks at Nivel1 alone.
    if (presente(Nivel1) && presente(Nivel2))
        return fNumero(Nivel1) + QStringLiteral(" à ") + fNumero(Nivel2) + QLatin1Char(' ') + sUnidade;
    return fValorUnidade(Nivel1, sUnidade);
}

int fAlturaAgenteAdendo(const QString& sRotulo)
{
    // Each step adds 22 for another 61 characters: 61 still fits in 22, 122 in 44, and anything
    // longer gets 66.
    if (sRotulo.size() > 122)
        return 66;
    if (sRotulo.size() > 61)
        return 44;
    return 22;
}

QString fRotuloAdendoAnexo(const QVariant& ID_Adendo, const QVariant& Dta_LevAdendo)
{
    // The number is compared as text, so an integer 0 and a stored "0" both suppress the label.
    if (Dta_LevAdendo.isNull() || !Dta_LevAdendo.isValid() || ID_Adendo.toString() == QStringLiteral("0"))
        return {};
    return QStringLiteral("NºADENDO: ") + ID_Adendo.toString() + QStringLiteral(" – DATA ADENDO: ")
           + Dta_LevAdendo.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

int fAlturaComplementoAdendo(int iLinhas, int iAlturaTexto)
{
    // Two lines with a text height of 40 give 35; below two lines the text's height is ignored.
    return iLinhas < 2 ? 28 : iAlturaTexto - 5;
}

} // namespace vemo::packs
