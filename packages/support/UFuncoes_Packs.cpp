/*
 * Builds texts, checks identifiers and dates, tidies datasets and talks to the application server
 * for the packages. The text, date and number helpers work on their arguments alone, while the
 * dataset helpers move the cursor, set masks or delete rows in the dataset they are handed. Server
 * calls take their connection from conexao() and build a short-lived proxy; most go through
 * comServerMethods, and those of the commercial module create their own. Downloads pass from
 * baixaArquivo to the QImage overload and from there to the report image. Validation funnels into
 * resultado, which either returns the verdict or ends in MsgBoxAbort.
 */
#include "UFuncoes_Packs.h"

#include "UDM_Packs.h"
#include "UServerClasses_Packs.h"
#include "VOSystem.h"

#include "core/UFuncoes.h"

#include "platform/data/Format.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QImage>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <sodium.h>

#include <cmath>

namespace vemo::packs {

namespace {

// Read again at each call, so a proxy gets the connection DM1 holds at that moment, or null while
// there is no data module.
remote::RemoteConnection* conexao()
{
    return DM1 ? DM1->SQLConn : nullptr;
}

// Runs fn against a proxy that lives only for this call. The plain auto return type yields a value
// even if fn returns a reference, so the result outlives the proxy; fn must not hand back a
// pointer into it.
template <typename Fn>
auto comServerMethods(Fn&& fn)
{
    TServerMethodsClient proxy(conexao());
    return fn(proxy);
}

// Common end of the validators: a valid number passes through silently, and false reaches the
// caller only when bMensagem is off, because MsgBoxAbort does not come back.
bool resultado(bool valido, bool bMensagem, const QString& mensagem)
{
    if (!valido && bMensagem)
        MsgBoxAbort(mensagem);
    return valido;
}

// Fetches a stored file as bytes. The server call also fills tamanho with the announced size,
// which fLeBlocosDownload needs to check what arrived.
QByteArray baixaArquivo(const QString& sCaminho, const QString& sArquivo)
{
    // Keep the download and the block reading as two statements: tamanho is passed on only after
    // the call has set it. Merged into one expression, the argument order would be unspecified and
    // the 0 could be used instead.
    qint64 tamanho = 0;
    QByteArray recebido =
        comServerMethods([&](TServerMethodsClient& p) { return p.fDownLoadFileServer(sCaminho, sArquivo, tamanho); });
    return fLeBlocosDownload(std::move(recebido), tamanho, QStringLiteral("Erro ao carregar a imagem."));
}

} // namespace

// --- Scratch datasets and plain edits -----------------------------------------------------

void pHabEdit(QWidget* Edit, bool bHabilita)
{
    // The flag is inverted because SetReadOnlyLook asks whether the edit is read-only, not whether
    // it is enabled.
    SetReadOnlyLook(Edit, !bHabilita);
}

// --- Text from a dataset row ---------------------------------------------------------------

QString fEnderecoCompleto(ClientDataSet* Cds, const QString& sPrefixo)
{
    // Joins the prefix and the column name, so one routine serves several addresses in the same
    // row.
    const auto valor = [&](const char* nome) { return Cds->FieldByName(sPrefixo + QLatin1String(nome))->AsString(); };
    const Field* cep = Cds->FieldByName(sPrefixo + QStringLiteral("Cep"));
    // The postal code goes in as displayed, with its mask, but an empty one is passed as empty
    // text so that its part is left out instead of showing a bare mask.
    return fEnderecoTexto(valor("Tipo_End"), valor("Endereco"), valor("End_Nro"), valor("Complemento"),
                          valor("Bairro"), valor("MUNICIPIO"), valor("UF"),
                          cep->AsString().isEmpty() ? QString() : cep->DisplayText());
}

QString fContatoCompleto(ClientDataSet* Cds, const QString& sPrefixo)
{
    // The masks depend on the number in the current row, so they are set before DisplayText is
    // read. They stay on the fields afterwards, and a later row needs this call again to get masks
    // that suit its own numbers.
    Field* fone1 = Cds->FieldByName(sPrefixo + QStringLiteral("Fone1"));
    Field* fone2 = Cds->FieldByName(sPrefixo + QStringLiteral("Fone2"));
    fone1->SetEditMask(fMaskTelefone(fone1->AsString()));
    fone2->SetEditMask(fMaskTelefone(fone2->AsString()));
    return fContatoTexto(fone1->AsString().isEmpty() ? QString() : fone1->DisplayText(),
                         fone2->AsString().isEmpty() ? QString() : fone2->DisplayText(),
                         Cds->FieldByName(sPrefixo + QStringLiteral("Email"))->AsString(),
                         Cds->FieldByName(sPrefixo + QStringLiteral("Site"))->AsString());
}

QString fPreechTipoEndereco(const QString& sTipo, const QString& sRua, const QString& sNumero,
                            const QString& sComplemento)
{
    // With a type, "Rua" and "A" give "Rua A"; adding number "10" and no complement gives "Rua A,
    // 10".
    QString s = sTipo.isEmpty() ? sRua : sTipo + QLatin1Char(' ') + sRua;
    if (!sNumero.isEmpty())
        s += QStringLiteral(", ") + sNumero;
    if (!sComplemento.isEmpty())
        s += QStringLiteral(", ") + sComplemento;
    return s;
}

// --- Report labels ----------------------------------------------------------------------

void pMasktpInscQR(Field* tpInsc, Field* nrInsc, ReportLabel* Rotulo)
{
    // Indexed directly by the kind code, so the order of the rows matters. A new kind needs a row
    // at its own position and a wider range check below.
    static const struct {
        const char* caption;
        const char* mask;
    } tipos[] = {
        {"CPF", "999.999.999-99;0; "},
        {"CNPJ", nullptr}, // the rules library's mask
        {"CAEPF", "999.999.999/999-99;0; "},
        {"CNO", "99.999.99999/99;0; "},
    };
    const int tipo = tpInsc->AsInteger();
    if (tipo < 0 || tipo > 3)
        return;
    Rotulo->SetCaption(QString::fromLatin1(tipos[tipo].caption));
    nrInsc->SetEditMask(tipos[tipo].mask ? QString::fromLatin1(tipos[tipo].mask) : fMascaraCNPJ());
}

// --- Validation --------------------------------------------------------------------------

bool fValidaCPF(const QString& sCPF, bool bMensagem)
{
    // The all-zero number is tested before the check digits because it must abort even for callers
    // that pass bMensagem as false and expect a plain result.
    const QString mensagem = QStringLiteral("Número do CPF inválido!");
    if (sCPF == QLatin1String("00000000000"))
        MsgBoxAbort(mensagem);
    return resultado(fCPFValido(sCPF), bMensagem, mensagem);
}

bool fValidaCNPJ(const QString& sCNPJ, bool bMensagem)
{
    const QString mensagem = QStringLiteral("Número do CNPJ inválido!");
    if (sCNPJ == QLatin1String("00000000000000"))
        MsgBoxAbort(mensagem);
    return resultado(fCNPJValido(sCNPJ), bMensagem, mensagem);
}

bool fValidaPIS(const QString& sPIS, bool bMensagem)
{
    return resultado(fPISValido(sPIS), bMensagem, QStringLiteral("Número do PIS inválido!"));
}

QDate fValidaData(const QString& sData)
{
    // The dereference at the end relies on MsgBoxAbort leaving the function, since the optional is
    // empty in that branch.
    const std::optional<QDate> data = strToDate(sData);
    if (!data)
        MsgBoxAbort(QStringLiteral("Data inválida. Verifique o preenchimento."));
    return *data;
}

// --- Dates ------------------------------------------------------------------------------

int Day(const QDate& d)
{
    return d.day();
}

int Month(const QDate& d)
{
    return d.month();
}

int Year(const QDate& d)
{
    return d.year();
}

int UltimoDiadoMes(int iMes, int iAno)
{
    // Steps from the first of the month to the first of the next and back one day, so leap years
    // and December need no special case: month 2 of 2024 goes to 1 March, then 29 February, giving
    // 29. A month outside 1 to 12 makes an invalid date, whose day is 0.
    return QDate(iAno, iMes, 1).addMonths(1).addDays(-1).day();
}

// Counts completed years and months by borrowing, as in a written subtraction. Born 20/03/1990 and
// seen on 05/03/2024: the day has not come, so month 3 becomes 2; 2 is before 3, so it becomes 14
// of 2023; the result is "33a 11m". The reference date is expected not to precede the birth.
QString fIdade(const QDate& dNascimento, const QDate& dReferencia)
{
    int ano = dReferencia.year();
    int mes = dReferencia.month();
    if (dReferencia.day() < dNascimento.day()) {
        // A borrow in January lands in December of the year before. Born 15/12/1990 and seen on
        // 10/01/2024, this gives month 12 of 2023 and "33a 00m".
        if (--mes == 0) {
            mes = 12;
            --ano;
        }
    }
    if (mes < dNascimento.month()) {
        --ano;
        mes += 12;
    }
    return QStringLiteral("%1a %2m").arg(ano - dNascimento.year()).arg(mes - dNascimento.month(), 2, 10, QLatin1Char('0'));
}

// Both pieces are built before the kind is looked at, so dData must be a valid date for whichever
// kind is asked. Qt numbers months from January = 1 and weekdays from Monday = 1, hence the "- 1"
// on both table indexes.
QString CDow(const QDate& dData, int iTipo)
{
    static const char* const semana[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                         "Sexta-Feira",   "Sábado",      "Domingo"};
    static const char* const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    const QString porExtenso = QStringLiteral("%1 de %2 de %3")
                                   .arg(dData.day())
                                   .arg(QString::fromUtf8(meses[dData.month() - 1]))
                                   .arg(dData.year(), 4, 10, QLatin1Char('0'));
    const QString diaDaSemana = QString::fromUtf8(semana[dData.dayOfWeek() - 1]);
    switch (iTipo) {
    case 0:
        return porExtenso;
    case 1:
        return diaDaSemana;
    case 2:
        return diaDaSemana + QStringLiteral(", ") + porExtenso;
    default:
        return {};
    }
}

// Only the listed month counts have a word. Callers paste the result into longer sentences, so an
// unlisted count leaves a gap there and raises no error.
QString fDsc_Periodicidade(qint16 iMeses)
{
    switch (iMeses) {
    case 2: return QStringLiteral("bimestral");
    case 3: return QStringLiteral("trimestral");
    case 4: return QStringLiteral("quadrimestral");
    case 6: return QStringLiteral("semestral");
    case 12: return QStringLiteral("anual");
    case 24: return QStringLiteral("bienal");
    case 36: return QStringLiteral("trienal");
    case 48: return QStringLiteral("quadrienal");
    case 60: return QStringLiteral("quinquenal");
    case 120: return QStringLiteral("decenal");
    default: return {};
    }
}

FaixasConvocacao fFaixasConvocacao(ClientDataSet* Cds)
{
    // Null is turned into 0 here, which later means "Único" for the type and no repetition after
    // admission for RepAposAdmissao.
    const auto v = [Cds](const char* campo) {
        const Field* f = Cds->FieldByName(QLatin1String(campo));
        return f->IsNull() ? 0 : f->AsInteger();
    };
    FaixasConvocacao f;
    f.Tipo_Convocacao = v("Tipo_Convocacao");
    f.LimIdade1 = v("LimIdade1");
    f.Tipo_LimIdade1 = v("Tipo_LimIdade1");
    f.RepIdade1 = v("RepIdade1");
    f.LimIdade2 = v("LimIdade2");
    f.RepLimInfIdade2 = v("RepLimInfIdade2");
    f.RepLimSupIdade2 = v("RepLimSupIdade2");
    f.LimInfIdade3 = v("LimInfIdade3");
    f.RepLimInfIdade3 = v("RepLimInfIdade3");
    f.RepLimInterIdade3 = v("RepLimInterIdade3");
    f.LimSupIdade3 = v("LimSupIdade3");
    f.RepLimSupIdade3 = v("RepLimSupIdade3");
    // This column is optional, unlike the others read through FieldByName: where the query lacks
    // it, the member keeps its default 0 and the text gets no admission part.
    if (Cds->FindField(QStringLiteral("RepAposAdmissao")))
        f.RepAposAdmissao = v("RepAposAdmissao");
    return f;
}

QString fTextoPeriodicidade(const FaixasConvocacao& f, AposAdmissao Onde)
{
    const auto w = [](int meses) { return fDsc_Periodicidade(qint16(meses)); };
    const auto n = [](int i) { return QString::number(i); };
    switch (f.Tipo_Convocacao) {
    case 0:
        return QStringLiteral("Único");
    case 1:
        if (f.Tipo_LimIdade1 == 0)
            return QStringLiteral("Até ") + n(f.LimIdade1) + QStringLiteral(" anos ") + w(f.RepIdade1);
        if (f.Tipo_LimIdade1 == 1)
            return QStringLiteral("A Partir de ") + n(f.LimIdade1) + QStringLiteral(" anos ") + w(f.RepIdade1);
        return {};
    case 2:
        return QStringLiteral("Até ") + n(f.LimIdade2) + QStringLiteral(" anos ") + w(f.RepLimInfIdade2)
               + QStringLiteral(" e acima ") + w(f.RepLimSupIdade2);
    case 3: {
        // Three equal repetitions make the age limits irrelevant, so 12, 12 and 12 give just
        // "anual". With limits 18 and 45 and repetitions 12, 24 and 12, the three spans are
        // written out, each limit appearing in two of them.
        const QString faixas =
            f.RepLimInfIdade3 == f.RepLimInterIdade3 && f.RepLimInterIdade3 == f.RepLimSupIdade3
                ? w(f.RepLimInfIdade3)
                : QStringLiteral("Menos de ") + n(f.LimInfIdade3) + QStringLiteral(" anos ") + w(f.RepLimInfIdade3)
                      + QStringLiteral(", de ") + n(f.LimInfIdade3) + QStringLiteral(" à ") + n(f.LimSupIdade3)
                      + u' ' + w(f.RepLimInterIdade3) + QStringLiteral(", maiores de ") + n(f.LimSupIdade3) + u' '
                      + w(f.RepLimSupIdade3);
        if (f.RepAposAdmissao <= 0)
            return faixas;
        // The two positions word the interval differently: before the spans it is the bare number
        // of months, so any count can be shown; after them it is the word from fDsc_Periodicidade,
        // which exists only for the listed counts.
        if (Onde == AposAdmissao::Antes)
            return n(f.RepAposAdmissao) + QStringLiteral(" meses após ADM e ") + faixas;
        return faixas + QStringLiteral(", após ADM ") + w(f.RepAposAdmissao);
    }
    default:
        return {};
    }
}

// --- Fixed-width and cleaned text --------------------------------------------------------

QString fFormatar(const QString& sTexto, int iTamanho, bool bEsquerda, QChar cPreenche)
{
    const auto asciiAlnum = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    const QChar preenche = asciiAlnum(cPreenche) ? cPreenche : QLatin1Char(' ');
    static const QString sinais = QStringLiteral(" `~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
    static const struct {
        const char* de;
        char para;
    } acentos[] = {{"ÀÁÂÃÄ", 'A'}, {"Ç", 'C'}, {"ÈÉÊË", 'E'}, {"ÌÍÎÏ", 'I'}, {"Ñ", 'N'}, {"ÒÓÔÕÖ", 'O'}, {"ÙÚÛÜ", 'U'}};

    // Upper case comes first because the accent table lists capitals only; a small "ã" would
    // otherwise become a blank. Trimming here also keeps outer blanks from taking up positions of
    // the field.
    QString texto = sTexto.toUpper().trimmed();
    for (QChar& c : texto) {
        if (asciiAlnum(c) || sinais.contains(c))
            continue;
        // Each character is replaced by exactly one other, so positions in the text do not shift.
        // Whatever is neither allowed nor in the accent table stays a blank.
        QChar troca = QLatin1Char(' ');
        for (const auto& a : acentos)
            if (QString::fromUtf8(a.de).contains(c))
                troca = QLatin1Char(a.para);
        c = troca;
    }
    const QString enchimento(iTamanho, preenche);
    // Overlong text loses its end when aligned left and its beginning when aligned right: "ABCDEF"
    // in 4 positions gives "ABCD" or "CDEF".
    const QString r = bEsquerda ? (texto.left(iTamanho) + enchimento).left(iTamanho) : (enchimento + texto).right(iTamanho);
    // Needed for the fill, which may be a small letter; the text itself is already in capitals.
    return r.toUpper();
}

QString fAlinhamentoAll(int iTamanho, const QString& sPreenche, const QString& sTexto, const QString& sLado)
{
    // The cut comes before the side is examined, so overlong text is returned even for an unknown
    // side.
    if (sTexto.size() > iTamanho)
        return sTexto.left(iTamanho);
    // The width holds only when sPreenche is a single character, since it is repeated once per
    // missing position.
    const QString enchimento = sPreenche.repeated(iTamanho - sTexto.size());
    if (sLado == QLatin1String("D"))
        return sTexto + enchimento;
    if (sLado == QLatin1String("E"))
        return enchimento + sTexto;
    return {};
}

// Keeps the ASCII digits only, in their order: "12.345-6" gives "123456", and text without digits
// gives an empty string.
QString fRemoveAllChar(const QString& sTexto)
{
    QString r;
    for (QChar c : sTexto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

// A text made only of zeros becomes empty, not "0"; "0070" gives "70".
QString fRemoveZeroEsquerda(const QString& sTexto)
{
    qsizetype i = 0;
    while (i < sTexto.size() && sTexto.at(i) == QLatin1Char('0'))
        ++i;
    return sTexto.mid(i);
}

double RoundTo5(double dValor, int iDigitos)
{
    // Positive iDigitos rounds to tens, hundreds and so on: 1250 with 2 is 12.5 + 0.5, floored to
    // 13, giving 1300.
    if (iDigitos > 0) {
        const double escala = std::pow(10.0, iDigitos);
        return std::floor(dValor / escala + 0.5) * escala;
    }
    // The decimals are examined as text, so the decision uses the digits floatToStr shows and not
    // the binary value behind them. For 2.345 with -2 the decimals are "345": the cut gives 2.34,
    // the third digit 5 adds 0.01, and the result is 2.35.
    const QString texto = floatToStr(dValor);
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return dValor;
    const int casas = -iDigitos;
    const QString decimais = texto.mid(virgula + 1);
    // Nothing to drop: the value already has no more decimals than are kept, and the digit test
    // further down needs at least one beyond them.
    if (decimais.size() <= casas)
        return dValor;
    // The value cut at the kept places, then one unit of the last kept place
    // added when the rounding goes up (away from zero only for positive
    // values: up means toward plus infinity).
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    QString cortado = texto.left(virgula + 1 + casas);
    cortado.replace(QLatin1Char(','), QLatin1Char('.'));
    double r = cortado.toDouble();
    if (decimais.at(casas).digitValue() >= 5 && !negativo)
        r += std::pow(10.0, -casas);
    // Going through text once more removes the binary residue the addition may leave in r.
    return QString::number(r, 'f', casas).toDouble();
}

// --- Rich text ----------------------------------------------------------------------------

void pTextoNegrito(const QString& sTexto, QTextEdit* RichEdit)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard puts the cursor back on every way out, including an exception.
    const auto restaura = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QTextDocument* documento = RichEdit->document();
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    QTextCursor achado = documento->find(sTexto, 0);
    while (!sTexto.isEmpty() && !achado.isNull()) {
        achado.mergeCharFormat(negrito);
        // Searching from the previous match continues after its selection, which is what moves the
        // loop forward. The formatting changes no characters, so positions stay valid.
        achado = documento->find(sTexto, achado);
    }
    QTextCursor inicio(documento);
    RichEdit->setTextCursor(inicio);
}

// --- Datasets -----------------------------------------------------------------------------

void pDistinctClientDataset(ClientDataSet* Cds, const QString& sCampo)
{
    // Compares each row with the value in Tag, the last one kept. For 5, 5, 7 the first 5 is
    // stored, the second deleted and 7 stored. Equal values that are not adjacent both survive,
    // hence the need for ordering.
    Field* campo = Cds->FieldByName(sCampo);
    Cds->SetTag(0);
    Cds->First();
    while (!Cds->Eof()) {
        const int valor = campo->AsInteger();
        if (valor == Cds->Tag()) {
            // Deleting the last row leaves the dataset on the row before it.
            const bool ultima = Cds->RecNo() == Cds->RecordCount();
            Cds->Delete();
            // Without this exit the loop would go on from the row before, which holds the same
            // value as Tag, and delete the one row meant to be kept. After other deletions the
            // next row moves under the cursor, so there is no Next() in this branch.
            if (ultima)
                break;
        } else {
            Cds->SetTag(valor);
            Cds->Next();
        }
    }
}

// --- Application server and file store ------------------------------------------------------

QDateTime fDtaDBServer()
{
    return comServerMethods([](TServerMethodsClient& p) { return p.fDtaDB(); });
}

bool fExecSQLServer(const QString& sSQL)
{
    return comServerMethods([&](TServerMethodsClient& p) { return p.fExecSQL(sSQL); });
}

QString fExisteServer(const QString& sSQL, const QString& sCampo, const QString& sMensagem)
{
    const QString valor = comServerMethods([&](TServerMethodsClient& p) { return p.fRetornaCampo(sSQL, sCampo); });
    // An empty sMensagem turns this into a plain lookup that returns the value without
    // interrupting the caller.
    if (!valor.isEmpty() && !sMensagem.isEmpty())
        MsgBoxAbort(sMensagem + QLatin1Char(' ') + valor);
    return valor;
}

QString fPesquisaMunicipio_CEP(const QString& sCEP)
{
    if (sCEP.size() != 8)
        return {};
    WirePacket resposta = comServerMethods([&](TServerMethodsClient& p) { return p.fRetornaCEP(sCEP); });
    ClientDataSet* tmp = DM1->CdsTmp;
    // The guard closes the shared scratch dataset on each exit from here on. It runs after the
    // return value is built, so the municipality code is read before the rows go away.
    const auto fecha = qScopeGuard([tmp] { pFechaCDSTmp(tmp); });
    tmp->Close();
    tmp->SetData(std::move(resposta).decode());
    if (tmp->IsEmpty())
        return {};
    tmp->First();
    return tmp->FieldByName(QStringLiteral("Cod_Municipio"))->AsString();
}

bool fExecNFe_UpdateEnvio(int iID_Empresa, int iCod_LoteRPS, ClientDataSet* Cds)
{
    // A proxy of another class than the one comServerMethods builds, over the same connection. The
    // whole dataset travels along with the assignment that marks the lot.
    TDMComercialClient proxy(conexao());
    return proxy.fNFe_UpdateEnvio(iID_Empresa, iCod_LoteRPS, QStringLiteral("STATUS = 1"), WirePacket::of(Cds->Data()));
}

bool fExcDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, QImage& Imagem)
{
    try {
        // Decoded into a local picture first, so the caller's image is touched only after both
        // download and decoding have succeeded.
        QImage imagem;
        if (!imagem.loadFromData(baixaArquivo(sCaminho, sArquivo), "JPG"))
            return false;
        Imagem = imagem;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool fExcDownLoadJpgServer(const QString& sCaminho, const QString& sArquivo, ReportImage* Imagem)
{
    QImage imagem;
    // The QImage argument selects the other overload, which already turns exceptions into false.
    if (!fExcDownLoadJpgServer(sCaminho, sArquivo, imagem))
        return false;
    Imagem->SetPicture(imagem);
    return true;
}

bool fExcDownLoadJpgServerQR(const QString& sCaminho, const QString& sArquivo, ReportImage* Imagem)
{
    return fExcDownLoadJpgServer(sCaminho, sArquivo, Imagem);
}

bool fDeleteFile(const QString& sPasta, const QString& sArquivo)
{
    // The folder may come with or without its final separator here, unlike in ListarArquivos,
    // which joins the names to it as given.
    const QString caminho = IncludeTrailingPathDelim(sPasta) + sArquivo;
    return QFile::exists(caminho) && QFile::remove(caminho);
}

QStringList ListarArquivos(const QString& sPasta, const QString& sMascara, bool bComCaminho, bool bRecursivo)
{
    QStringList nomes;
    const QDir pasta(sPasta);
    // Folders count as entries too, so one whose name matches the mask is listed along with the
    // files.
    for (const QString& nome : pasta.entryList({sMascara}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        nomes << (bComCaminho ? sPasta + nome : nome);
    // Subfolders are listed without the mask, otherwise "*.txt" would keep the search from
    // entering ordinary folders. The slash added to each keeps the rule that the folder ends with
    // a separator. Without bComCaminho the names from all levels come back with no sign of their
    // folder.
    if (bRecursivo)
        for (const QString& sub : pasta.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            nomes << ListarArquivos(sPasta + sub + QLatin1Char('/'), sMascara, bComCaminho, true);
    return nomes;
}

void pProcessaNFePendente()
{
    const QString pasta = gsAppPath + QStringLiteral("NFe_Nao_Processadas/");
    // The list is complete before the loop starts, so removing files inside it does not disturb
    // the iteration. Each file gets its own dataset and its own call, and a failure in one does
    // not stop the others.
    for (const QString& arquivo : ListarArquivos(pasta, QStringLiteral("*.txt"), true, false)) {
        // The invoices are the server's to write: the lines go to it as rows.
        ClientDataSet notas;
        notas.AddField(QStringLiteral("ID_NF"), FieldType::Integer);
        notas.AddField(QStringLiteral("Cod_NFe"), FieldType::LargeInt);
        notas.AddField(QStringLiteral("Cod_Verificador"), FieldType::String, 40);
        notas.AddField(QStringLiteral("Dta_Emissao"), FieldType::Date);
        notas.CreateDataSet();
        // "\r\n" stands first in the pattern so that a Windows line end counts as one break, not
        // two.
        for (const QString& linha : FileContents(arquivo).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
            // The four reads share posicao, each going on from where the last one stopped, so
            // their order is the column order of the file. It starts over at 1 for every line.
            int posicao = 1;
            QString idNF, codNFe, verificador, emissao;
            pLerSQL_Where(posicao, idNF, linha);
            pLerSQL_Where(posicao, codNFe, linha);
            pLerSQL_Where(posicao, verificador, linha);
            pLerSQL_Where(posicao, emissao, linha);
            bool ok = false;
            const qint64 id = idNF.trimmed().toLongLong(&ok);
            // Lines whose first column is not a number are passed over, which includes the empty
            // piece after a final line break.
            if (!ok)
                continue;
            notas.Append();
            notas.FieldByName(QStringLiteral("ID_NF"))->SetValue(id);
            // Text that is not a number becomes 0 here and the row is still sent; only the first
            // column decides whether a line counts.
            notas.FieldByName(QStringLiteral("Cod_NFe"))->SetValue(codNFe.trimmed().toLongLong());
            notas.FieldByName(QStringLiteral("Cod_Verificador"))->SetAsString(verificador);
            const QDate data = QDate::fromString(emissao.trimmed(), QStringLiteral("dd/MM/yyyy"));
            // An unreadable date leaves the field unset instead of dropping the row.
            if (data.isValid())
                notas.FieldByName(QStringLiteral("Dta_Emissao"))->SetAsDateTime(data.startOfDay());
            notas.Post();
        }
        // No usable line: the file stays in the folder, so the message returns at the next run
        // until someone deals with it.
        if (notas.IsEmpty()) {
            MsgBox(QStringLiteral("Atenção! \nArquivo em branco ou inconsistente:\n") + arquivo
                   + QStringLiteral("\n\nNF-e emitidas não podem ser processadas pelo Vemo q5. Contate o nosso suporte "
                                    "técnico."));
            continue;
        }
        bool aplicado = false;
        try {
            aplicado = TDMComercialClient(conexao()).fNFe_Pendentes(WirePacket::of(notas.Data()));
        } catch (const std::exception&) {
            // A failed call is treated like a refusal by the server: the file is kept for another
            // attempt, and the loop goes on.
            aplicado = false;
        }
        // The file is the only local record of these results, so it is deleted only after the
        // server has confirmed them.
        if (aplicado)
            QFile::remove(arquivo);
        else
            MsgBox(QStringLiteral("Atenção! Erro ao processar NF-e pendentes, contate o nosso suporte técnico."));
    }
}

QString fCrypt(const QString& sModo, const QString& sTexto, const QString& sChave)
{
    // Only a negative value is a failure; libsodium returns 1 when it was already initialised,
    // which is normal from the second call on.
    if (sodium_init() < 0)
        return {};
    // XSalsa20-Poly1305 under a key hashed from the given one; the sealed
    // form is nonce + tag + ciphertext, written in upper-case hexadecimal.
    unsigned char chave[crypto_secretbox_KEYBYTES];
    const QByteArray k = sChave.toUtf8();
    // Hashing brings a key of whatever length to the exact size the cipher takes. Changing this
    // step or the UTF-8 conversion would make texts sealed earlier unreadable.
    crypto_generichash(chave, sizeof chave, reinterpret_cast<const unsigned char*>(k.constData()), size_t(k.size()),
                       nullptr, 0);
    // Wipes the derived key on every later return, whichever mode was asked.
    const auto limpa = qScopeGuard([&chave] { sodium_memzero(chave, sizeof chave); });
    const QString modo = sModo.trimmed().toUpper();
    if (modo == QLatin1String("E")) {
        const QByteArray claro = sTexto.toUtf8();
        // Room for 24 bytes of nonce, 16 of tag and the text: "abc" takes 43 bytes, so 86
        // hexadecimal characters. The nonce is written at the front because opening needs the same
        // one.
        QByteArray selado(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + claro.size(), Qt::Uninitialized);
        auto* nonce = reinterpret_cast<unsigned char*>(selado.data());
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(claro.constData()),
                              size_t(claro.size()), nonce, chave);
        return QString::fromLatin1(selado.toHex().toUpper());
    }
    if (modo == QLatin1String("D")) {
        const QByteArray hex = sTexto.trimmed().toLatin1();
        // Whole pairs of hexadecimal digits are required beforehand because fromHex skips
        // characters it does not know and would quietly decode a damaged text to something else.
        static const QRegularExpression soHex(QStringLiteral("^(?:[0-9A-Fa-f]{2})+$"));
        if (!soHex.match(QString::fromLatin1(hex)).hasMatch())
            return {};
        const QByteArray selado = QByteArray::fromHex(hex);
        // At least 40 bytes are needed, the size of a sealed empty text. The check also keeps the
        // unsigned subtraction for the length of claro from wrapping around.
        if (selado.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
            return {};
        const auto* nonce = reinterpret_cast<const unsigned char*>(selado.constData());
        const auto* cifra = nonce + crypto_secretbox_NONCEBYTES;
        const size_t tamanho = size_t(selado.size()) - crypto_secretbox_NONCEBYTES;
        QByteArray claro(int(tamanho - crypto_secretbox_MACBYTES), Qt::Uninitialized);
        // A nonzero result means the tag does not match the key and the data, so nothing of the
        // buffer is returned.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()), cifra, tamanho, nonce, chave) != 0)
            return {};
        return QString::fromUtf8(claro);
    }
    return {};
}

} // namespace vemo::packs
