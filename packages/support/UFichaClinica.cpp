/*
 * Supplies what the clinical forms print in common: the doctors' signature texts and pictures, the
 * two-column anamnesis, the company and address labels, and the SQL that feeds them. Bands and
 * labels are created once and then refilled for each record, so the filling functions first wipe
 * what the record before left. Statements and filling code meet through column names: doctors'
 * columns end in a role suffix such as _MC or _RT, and workplace columns begin with S. An alias
 * changed on one side must be changed on the other.
 */
#include "UFichaClinica.h"

#include "core/UConvocacaoCampos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/TagHint.h"

#include <algorithm>

#include <QDate>
#include <QImage>

namespace vemo::packs {

namespace {

// A null dataset or an absent column gives an empty text instead of an error, so a statement that
// does not select a column just leaves that piece out of the print.
QString coluna(ClientDataSet* cds, const QString& nome)
{
    const Field* f = cds ? cds->FindField(nome) : nullptr;
    return f ? f->AsString().trimmed() : QString();
}

QString textoPapel(ClientDataSet* cds, const QString& prefixo, const QString& sufixo)
{
    // Rebuilds the aliases of fSQLColunasMedico: "Nome" with the suffix "_MC" reads Nome_MC,
    // "NroCRM" reads NroCRM_MC.
    const auto c = [&](const char* nome) { return coluna(cds, QLatin1String(nome) + sufixo); };
    return fTextoMedico(prefixo, c("Nome"), c("NroCRM"), c("UFCRM"), c("MedNroRegistro"), c("UFNroRegistro"));
}

} // namespace

QString fTextoMedico(const QString& sPrefixo, const QString& sNome, const QString& sCRM, const QString& sUFCRM,
                     const QString& sRQE, const QString& sUFRQE)
{
    // Without a name nothing is returned, not even the prefix, so a role is not printed with
    // nobody in it.
    if (sNome.isEmpty())
        return {};
    QString s = sPrefixo + sNome + QStringLiteral(" - CRM: ") + sCRM + QStringLiteral("/") + sUFCRM;
    if (!sRQE.isEmpty())
        s += QStringLiteral(" - RQE: ") + sRQE + QStringLiteral("/") + sUFRQE;
    return s;
}

QString fTextoCoordenador(ClientDataSet* Cds)
{
    // The "\r" makes fDocumentoNegrito start a new paragraph, so the role stands on one line and
    // the doctor on the next; the technical head's text has none and stays in one paragraph.
    return textoPapel(Cds, kPapelCoordenador + QStringLiteral(" \rDr(a). "), QStringLiteral("_MC"));
}

QString fTextoRespTecnico(ClientDataSet* Cds)
{
    return textoPapel(Cds, kPapelRespTecnico + QStringLiteral(" - Médico(a) do Trabalho: Dr(a). "),
                      QStringLiteral("_RT"));
}

RichDocument fDocumentoNegrito(const QString& sTexto, const QString& sNegrito, double dTamanho)
{
    // An empty word becomes an empty list, which gives a document without bold.
    return fDocumentoNegrito(sTexto, sNegrito.isEmpty() ? QStringList() : QStringList{sNegrito}, RichAlign::Center,
                             QStringLiteral("Times New Roman"), dTamanho);
}

RichDocument fDocumentoNegrito(const QString& sTexto, const QStringList& Negritos, RichAlign Alinhamento,
                               const QString& sFonte, double dTamanho)
{
    RichDocument doc;
    if (sTexto.isEmpty())
        return doc;
    RichCharFormat normal;
    normal.family = sFonte;
    normal.pointSize = dTamanho;
    RichCharFormat negrito = normal;
    negrito.bold = true;
    // Each "\r" starts a paragraph. An empty line still yields one, without runs, for which
    // markFormat is the only format given.
    for (const QString& linha : sTexto.split(QLatin1Char('\r'))) {
        RichParagraph p;
        p.alignment = Alinhamento;
        p.markFormat = normal;
        int inicio = 0;
        // Walks the line from one bold word to the next: with the word "AB", the line "xABy"
        // becomes the runs "x" normal, "AB" bold and "y" normal.
        while (inicio < linha.size()) {
            // The nearest of the words from here.
            int achado = -1;
            QString palavra;
            for (const QString& n : Negritos) {
                // Empty words must be skipped: indexOf would find one at once, inicio would not
                // advance and the loop would not end.
                const int i = n.isEmpty() ? -1 : int(linha.indexOf(n, inicio));
                // The comparison is strict, so of two words found at the same place the earlier in
                // the list wins; where one word begins another, the longer must be listed first.
                if (i >= 0 && (achado < 0 || i < achado)) {
                    achado = i;
                    palavra = n;
                }
            }
            if (achado < 0) {
                p.runs << RichRun{linha.mid(inicio), normal};
                break;
            }
            if (achado > inicio)
                p.runs << RichRun{linha.mid(inicio, achado - inicio), normal};
            p.runs << RichRun{palavra, negrito};
            inicio = achado + int(palavra.size());
        }
        doc.paragraphs << p;
    }
    return doc;
}

void pAssinaturaMedicos(ClientDataSet* Cds, ReportRichText* QRRichMedCoord, ReportRichText* QRRichRespTecnico)
{
    // Either control may be null, for a form that has just one of the two. The bold word is the
    // same constant that opens the text, so the two always match. Without a doctor an empty
    // document replaces that of the record before.
    if (QRRichMedCoord)
        QRRichMedCoord->SetDocument(fDocumentoNegrito(fTextoCoordenador(Cds), kPapelCoordenador));
    if (QRRichRespTecnico)
        QRRichRespTecnico->SetDocument(fDocumentoNegrito(fTextoRespTecnico(Cds), kPapelRespTecnico));
}

bool fAssinaturaPermitida(RegraAssinatura Regra, const QString& sFlagCliente, const QString& sFlagProfissional,
                          bool bTemImagem, bool bSemResultado)
{
    // Both flags must hold exactly 0 after trimming. An empty flag, as from a null column, refuses
    // the signature.
    if (sFlagCliente.trimmed() != QLatin1String("0") || sFlagProfissional.trimmed() != QLatin1String("0"))
        return false;
    // Each rule looks at one condition only: the physical exam ignores whether there is an image,
    // the record ignores whether there are results.
    switch (Regra) {
    case RegraAssinatura::ExameFisico:
        return !bSemResultado;
    case RegraAssinatura::Prontuario:
        return bTemImagem;
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

bool pImagemAssinatura(RegraAssinatura Regra, const QString& sFlagCliente, const QString& sFlagProfissional,
                       const QByteArray& Imagem, bool bSemResultado, ReportImage* Controle)
{
    // Cleared before any test, so a refusal or an unreadable image does not leave the previous
    // person's signature on the page.
    Controle->Clear();
    if (!fAssinaturaPermitida(Regra, sFlagCliente, sFlagProfissional, !Imagem.isEmpty(), bSemResultado))
        return false;
    QImage imagem;
    // Also catches an empty image under the ExameFisico rule, which does not test for one. True is
    // returned only when a picture was really set.
    if (!imagem.loadFromData(Imagem))
        return false;
    Controle->SetPicture(imagem);
    return true;
}

// --- Anamnesis ---------------------------------------------------------------------------------

namespace {

// kLinhaAlta is two lines of kLinha (2 x 13 = 26): the question with its answers, and the
// considerations below.
constexpr double kLinha = 13;
constexpr double kLinhaAlta = 26;
constexpr double kTitulo = 15;

ReportLabel* rotulo(Band* banda, const QString& nome, double x, double y, double w, const QString& texto = {},
                    int estilos = 0)
{
    auto* r = banda->Add<ReportLabel>(nome, x, y, w, kLinha - 1);
    r->SetFont(ReportFont(QStringLiteral("Arial"), 7, estilos));
    r->SetCaption(texto);
    return r;
}

// The side letter ends or sits inside each control name, so that the two columns on one band do
// not clash.
ColunaAnamnese criaColuna(Band* banda, const QString& lado, double x0, double largura)
{
    ColunaAnamnese c;
    const auto nome = [&](const char* base) { return QLatin1String(base) + lado; };
    // The answers take the last 160 units of the column and the question gets what is left. For a
    // column of 359 starting at 0, p is 199, the question is 195 wide, the "no" block starts at
    // 279 and its text ends at 357, just inside the column.
    const double p = x0 + largura - 160;
    c.Pergunta = rotulo(banda, nome("QRLbPergunta"), x0, 0, p - x0 - 4);
    c.AbreS = rotulo(banda, nome("QRLbAbreS"), p, 0, 5, QStringLiteral("("));
    c.MarcaS = rotulo(banda, QStringLiteral("QRLbResposta") + lado + QStringLiteral("S"), p + 5, 0, 9, {}, fsBold);
    c.MarcaS->SetAlignment(Qt::AlignHCenter);
    c.FechaS = rotulo(banda, nome("QRLbFechaS"), p + 14, 0, 5, QStringLiteral(")"));
    c.TextoS = rotulo(banda, QStringLiteral("QRLbResposta") + lado + QStringLiteral("SDescri"), p + 20, 0, 58);
    const double q = p + 80;
    c.AbreN = rotulo(banda, nome("QRLbAbreN"), q, 0, 5, QStringLiteral("("));
    c.MarcaN = rotulo(banda, QStringLiteral("QRLbResposta") + lado + QStringLiteral("N"), q + 5, 0, 9, {}, fsBold);
    c.MarcaN->SetAlignment(Qt::AlignHCenter);
    c.FechaN = rotulo(banda, nome("QRLbFechaN"), q + 14, 0, 5, QStringLiteral(")"));
    c.TextoN = rotulo(banda, QStringLiteral("QRLbResposta") + lado + QStringLiteral("NDescri"), q + 20, 0, 58);
    // The second line starts at kLinha, so these controls lie within the band only when it is
    // given the height kLinhaAlta.
    c.Consideracoes = rotulo(banda, nome("QRLbConsideracoes"), x0 + 8, kLinha, 64, QStringLiteral("Considerações:"));
    c.Linha = banda->Add<ReportShape>(nome("QRShpConsideracoes"), x0 + 72, kLinhaAlta - 3, largura - 84, 1);
    c.Linha->SetShape(ShapeType::HorLine);
    c.Obs = rotulo(banda, QStringLiteral("QRLbObsTexto") + lado, x0 + 74, kLinha, largura - 86);
    return c;
}

// The same controls serve every printed line, so a column must be emptied before it is filled; the
// right one stays in this state when a group has an odd number of questions.
void limpaColuna(ColunaAnamnese& c)
{
    c.Pergunta->SetCaption({});
    c.MarcaS->SetCaption({});
    c.MarcaN->SetCaption({});
    c.Obs->SetCaption({});
    c.TextoS->SetCaption(QStringLiteral("SIM"));
    c.TextoN->SetCaption(QStringLiteral("NÃO"));
    // Pergunta and Obs are missing from this list because empty captions are enough to hide them;
    // preencheColuna does not enable them again either.
    for (ReportControl* r : std::initializer_list<ReportControl*>{c.AbreS, c.MarcaS, c.FechaS, c.TextoS, c.AbreN,
                                                                   c.MarcaN, c.FechaN, c.TextoN, c.Consideracoes,
                                                                   c.Linha})
        r->SetEnabled(false);
}

// Fills a column from the current row; returns the line's height it needs.
double preencheColuna(ClientDataSet* cds, ColunaAnamnese& c, bool semResultado, bool respostas, bool consideracoes)
{
    const QString pergunta = coluna(cds, QStringLiteral("PERGUNTA"));
    // Without a question the brackets and answer texts stay disabled, so the column prints nothing
    // of its frame.
    if (!pergunta.isEmpty()) {
        c.Pergunta->SetCaption(pergunta);
        for (ReportControl* r : std::initializer_list<ReportControl*>{c.AbreS, c.MarcaS, c.FechaS, c.TextoS, c.AbreN,
                                                                       c.MarcaN, c.FechaN, c.TextoN})
            r->SetEnabled(true);
        c.Consideracoes->SetEnabled(consideracoes);
        c.Linha->SetEnabled(consideracoes);
    }
    const QString sim = coluna(cds, QStringLiteral("RespostaSim"));
    const QString nao = coluna(cds, QStringLiteral("RespostaNao"));
    // A question may bring its own answer words; otherwise the SIM and NÃO set by limpaColuna
    // remain.
    if (!sim.isEmpty())
        c.TextoS->SetCaption(sim);
    if (!nao.isEmpty())
        c.TextoN->SetCaption(nao);
    // Without answers to show, the tall line is always used. The return must also come before the
    // Resposta field is asked for, since the questionnaire statements of this unit do not select
    // that column.
    if (semResultado || !respostas)
        return kLinhaAlta;
    const Field* resposta = cds->FieldByName(QStringLiteral("Resposta"));
    // 0 means yes and 1 means no. The null test keeps an unanswered question from being taken for
    // 0; any other value leaves both brackets empty.
    if (!resposta->IsNull() && resposta->AsInteger() == 0)
        c.MarcaS->SetCaption(QStringLiteral("X"));
    else if (!resposta->IsNull() && resposta->AsInteger() == 1)
        c.MarcaN->SetCaption(QStringLiteral("X"));
    const QString obs = coluna(cds, QStringLiteral("Obs"));
    // Only a written remark asks for the second line; otherwise the line height shrinks to kLinha
    // even when the considerations are enabled.
    if (!obs.isEmpty()) {
        c.Obs->SetCaption(obs);
        return kLinhaAlta;
    }
    return kLinha;
}

} // namespace

BandasAnamnese pCriaBandasAnamnese(Report* Relatorio, ClientDataSet* Cds, double dLargura)
{
    BandasAnamnese b;
    b.Grupo = Relatorio->AddSubDetail(QStringLiteral("QRSubDetailAnamneseGroup"), Cds, kTitulo);
    b.QRLbGrupoPerg = b.Grupo->Add<ReportLabel>(QStringLiteral("QRLbGrupoPerg"), 0, 1, dLargura, kTitulo - 2);
    b.QRLbGrupoPerg->SetFont(ReportFont(QStringLiteral("Arial"), 8, fsBold));
    // The line band is a child of the group band, so title and questions belong to the same detail
    // and read the same dataset.
    b.Linha = b.Grupo->AddChild(QStringLiteral("QRSubDetailAnamnese"), kLinha);
    const double metade = dLargura / 2;
    b.E = criaColuna(b.Linha, QStringLiteral("E"), 0, metade);
    b.D = criaColuna(b.Linha, QStringLiteral("D"), metade, metade);
    return b;
}

// Uses one or two rows per call and leaves the cursor on the last row used, so that the next
// advance meets the first unprinted one. With groups 1, 1, 1, 2 the calls print rows 1 and 2, then
// row 3 alone, then row 4 under a new title. The rows must come sorted by group, or titles would
// repeat.
void pPreencheAnamnese(ClientDataSet* Cds, BandasAnamnese& Bandas, bool bSemResultado, bool bRespostas,
                       bool bConsideracoes)
{
    // Height and columns are reset before the Eof test, so a call past the last row leaves no text
    // of the line before.
    Bandas.Linha->SetHeight(kLinha);
    limpaColuna(Bandas.E);
    limpaColuna(Bandas.D);
    if (Cds->Eof())
        return;
    const int grupo = Cds->FieldByName(QStringLiteral("ID_PergGrupo"))->AsInteger();
    // The title label's Tag remembers the group between calls. While the group stays the same the
    // title band gets height 0 and only the questions take up space.
    if (grupo == Tag(Bandas.QRLbGrupoPerg)) {
        Bandas.Grupo->SetHeight(0);
    } else {
        SetTag(Bandas.QRLbGrupoPerg, grupo);
        Bandas.QRLbGrupoPerg->SetCaption(QStringLiteral("      ●  ") + coluna(Cds, QStringLiteral("GRUPO")));
        Bandas.Grupo->SetHeight(kTitulo);
    }
    // The left column sets the height first; if the right one is filled too, the taller of the two
    // wins, so a remark on either side gets its line.
    double altura = preencheColuna(Cds, Bandas.E, bSemResultado, bRespostas, bConsideracoes);
    Cds->Next();
    if (!Cds->Eof()) {
        if (Cds->FieldByName(QStringLiteral("ID_PergGrupo"))->AsInteger() == Tag(Bandas.QRLbGrupoPerg))
            altura = std::max(altura, preencheColuna(Cds, Bandas.D, bSemResultado, bRespostas, bConsideracoes));
        else
            Cds->Prior();
    }
    Bandas.Linha->SetHeight(altura);
}

} // namespace vemo::packs

namespace vemo::packs {

// --- Reading the forms' rows ---------------------------------------------------------------

bool fNuloFicha(ClientDataSet* Cds, const QString& sCampo)
{
    // Null dataset, closed dataset, no rows, absent column and null value all count as null. The
    // readers below rely on this test before they call FieldByName.
    const Field* f = Cds && Cds->Active() && !Cds->IsEmpty() ? Cds->FindField(sCampo) : nullptr;
    return !f || f->IsNull();
}

QString fValorFicha(ClientDataSet* Cds, const QString& sCampo)
{
    return fNuloFicha(Cds, sCampo) ? QString() : Cds->FieldByName(sCampo)->AsString().trimmed();
}

QString fDataFicha(ClientDataSet* Cds, const QString& sCampo)
{
    return fNuloFicha(Cds, sCampo) ? QString()
                                   : Cds->FieldByName(sCampo)->AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString fNumeroFicha(ClientDataSet* Cds, const QString& sCampo)
{
    if (fNuloFicha(Cds, sCampo))
        return {};
    // Two decimals are always written first, so cutting zeros stops at the point at the latest:
    // 70.50 gives "70,5", 100.00 gives "100" and not "1", and 0 gives "0".
    QString s = QString::number(Cds->FieldByName(sCampo)->AsFloat(), 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString fMascaraFicha(const QString& sTexto, const QString& sMascara)
{
    // An empty text skips the mask, which could otherwise print its punctuation alone.
    return sTexto.isEmpty() ? sTexto : EditMask::formatMaskText(sMascara, sTexto);
}

QString fTipoSanguineoFicha(int iTipo)
{
    static const char* const tipos[] = {"", "A+", "A-", "B+", "B-", "O+", "O-", "AB+", "AB-"};
    // Code 0 and codes outside 1 to 8 give an empty text; the range test guards the array access.
    return iTipo >= 0 && iTipo <= 8 ? QLatin1String(tipos[iTipo]) : QString();
}

QString fEstadoCivilFicha(int iEstado)
{
    static const char* const estados[] = {"", "Solteiro(a)", "Casado(a)", "Viúvo(a)", "Separado(a)", "Divorciado(a)",
                                          "Outro"};
    // Same scheme as the blood types, with 1 to 6 as the printable codes; read as UTF-8 because of
    // the accent in "Viúvo(a)".
    return iEstado >= 0 && iEstado <= 6 ? QString::fromUtf8(estados[iEstado]) : QString();
}

// A null or unknown type code returns sAnterior, so a caller that passes the present caption keeps
// the label unchanged.
QString fRotuloInscricaoFicha(ClientDataSet* Cds, const QString& sCampo, const QString& sAnterior)
{
    if (fNuloFicha(Cds, sCampo))
        return sAnterior;
    switch (Cds->FieldByName(sCampo)->AsInteger()) {
    case 0:
        return QStringLiteral("CPF");
    case 1:
        return QStringLiteral("CNPJ");
    case 2:
        return QStringLiteral("CAEPF");
    default:
        return sAnterior;
    }
}

// --- The forms' components ------------------------------------------------------------------

ClientDataSet* fNovoCdsFicha(QObject* Dono, const char* sNome)
{
    auto* c = new ClientDataSet(Dono);
    c->setObjectName(QLatin1String(sNome));
    return c;
}

void pCriaCamposFicha(ClientDataSet* Cds, std::initializer_list<CampoFicha> Campos, const QString& sIndice)
{
    for (const CampoFicha& c : Campos)
        Cds->AddField(QLatin1String(c.nome), c.tipo, c.tamanho);
    // The fields must be defined before CreateDataSet builds the empty dataset from them, and the
    // index refers to them by name.
    Cds->CreateDataSet();
    Cds->SetIndexFieldNames(sIndice);
}

void pCriaCamposConvocacao(ClientDataSet* Cds)
{
    pDefineCamposConvocacao(*Cds);
    Cds->CreateDataSet();
}

void pFiltraConvocacaoFicha(ClientDataSet* Cds, const QString& sIndice, int iExame)
{
    // Once: a later pass finds it in place.
    const QString indice = QStringLiteral("IX_Convocacao_01");
    // Only the index name is compared, so sIndice counts in the first call for a dataset; a
    // different one passed later does not change the order.
    if (std::none_of(Cds->IndexDefs().begin(), Cds->IndexDefs().end(),
                     [&](const IndexDef& d) { return d.name == indice; }))
        Cds->AddIndex(indice, sIndice);
    Cds->SetIndexName(indice);
    // The filter is set anew in each call, so a dataset can be narrowed to another exam without
    // reloading its rows.
    Cds->SetFilter(QStringLiteral("Selecao = 0 AND Status = 0 AND ID_Exame = %1").arg(iExame));
    Cds->SetFiltered(true);
}

Report* fNovoRelatorioFicha(QObject* Dono, const QString& sTitulo, ClientDataSet* Cds)
{
    auto* r = new Report(Dono);
    r->setObjectName(QStringLiteral("QuickRep1"));
    r->SetReportTitle(sTitulo);
    r->SetDataSet(Cds);
    r->SetFirstPageHeader(true);
    r->SetLastPageFooter(true);
    // Lets the form print even when its dataset has no rows.
    r->SetPrintIfEmpty(true);
    return r;
}

// --- The forms' labels ----------------------------------------------------------------------

namespace {

// The company and address rows are 16 apart, which leaves 2 units between labels of this height.
constexpr double kAlturaRotulo = 14;

QFont fonteFicha(bool negrito)
{
    return ReportFont(QStringLiteral("Arial"), 8, negrito ? fsBold : 0);
}

} // namespace

// These captions get running names (QRLbCap1, QRLbCap2) and are not entered in m_rotulos, so Texto
// cannot reach them. The counter belongs to the object: two objects working on one report would
// produce the same names.
ReportLabel* RotulosFicha::Legenda(Band* Banda, double x, double y, double w, const QString& sTexto, bool bNegrito)
{
    auto* l = Banda->Add<ReportLabel>(QStringLiteral("QRLbCap%1").arg(++m_legendas), x, y, w, kAlturaRotulo);
    l->SetFont(fonteFicha(bNegrito));
    l->SetCaption(sTexto);
    return l;
}

ReportLabel* RotulosFicha::Legenda(Band* Banda, const char* sNome, double x, double y, double w,
                                   const QString& sTexto)
{
    auto* l = Banda->Add<ReportLabel>(QLatin1String(sNome), x, y, w, kAlturaRotulo);
    l->SetFont(fonteFicha(true));
    l->SetCaption(sTexto);
    // Registered by name because its caption changes later, as when "CNPJ" becomes "CPF".
    m_rotulos.insert(QLatin1String(sNome), l);
    return l;
}

ReportLabel* RotulosFicha::Valor(Band* Banda, const char* sNome, double x, double y, double w)
{
    auto* l = Banda->Add<ReportLabel>(QLatin1String(sNome), x, y, w, kAlturaRotulo);
    l->SetFont(fonteFicha(false));
    m_rotulos.insert(QLatin1String(sNome), l);
    return l;
}

ReportLabel* RotulosFicha::Par(Band* Banda, const QString& sTitulo, const char* sNome, double x, double y, double w)
{
    // w is the width of caption and value together. A title 40 wide takes 44 and leaves 56 of 100
    // for the value, which starts at x + 44. The title is measured in the bold font that Legenda
    // prints it in; in another font the value could overlap it.
    const double tw = TextMetrics::Width(fonteFicha(true), sTitulo) + 4;
    Legenda(Banda, x, y, tw, sTitulo);
    return Valor(Banda, sNome, x + tw, y, std::max(10.0, w - tw));
}

void RotulosFicha::Texto(const char* sNome, const QString& sTexto) const
{
    (*this)[sNome]->SetCaption(sTexto);
}

void RotulosFicha::Limpa(std::initializer_list<const char*> Nomes) const
{
    for (const char* n : Nomes)
        Texto(n, {});
}

// The columns end at 718 (525 + 193), as in the workplace and address rows. The block covers two
// rows, the second 16 below y.
void pCriaEmpresaFicha(RotulosFicha& R, Band* Banda, double y)
{
    R.Par(Banda, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 0, y, 470);
    R.Legenda(Banda, "QRLbCnpjLB", 480, y, 40, QStringLiteral("CNPJ"));
    R.Valor(Banda, "QRLbCNPJ", 525, y, 193);
    R.Par(Banda, QStringLiteral("Fantasia:"), "QRLbFantasia", 0, y + 16, 470);
}

void pCriaLocalFicha(RotulosFicha& R, Band* ChildBandLocal)
{
    // The position is fixed, unlike in the company block, because the workplace has a band of its
    // own, which pPreencheEmpresaFicha closes when there is none.
    R.Par(ChildBandLocal, QStringLiteral("Local de Trabalho:"), "QRLbNome_Local", 0, 2, 470);
    R.Legenda(ChildBandLocal, "QRLbCnpjLocalLB", 480, 2, 40, QStringLiteral("CNPJ"));
    R.Valor(ChildBandLocal, "QRLbSCNPJ", 525, 2, 193);
}

// sPrefixo goes between "QRLb" and the field name, so one RotulosFicha can hold several addresses.
// pPreencheEmpresaFicha fills the one created with an empty prefix.
void pCriaEnderecoFicha(RotulosFicha& R, Band* Banda, double y, const char* sPrefixo)
{
    // The bytes of the name live only until the end of each Par call, so nothing reached from
    // there may keep the pointer.
    const auto nome = [sPrefixo](const char* campo) {
        return (QByteArrayLiteral("QRLb") + sPrefixo + campo);
    };
    R.Par(Banda, QStringLiteral("Endereço:"), nome("Endereco").constData(), 0, y, 410);
    R.Par(Banda, QStringLiteral("Número:"), nome("End_Nro").constData(), 420, y, 100);
    R.Par(Banda, QStringLiteral("Complemento:"), nome("Complemento").constData(), 530, y, 188);
    R.Par(Banda, QStringLiteral("Bairro:"), nome("Bairro").constData(), 0, y + 16, 250);
    R.Par(Banda, QStringLiteral("Cidade:"), nome("Municipio").constData(), 260, y + 16, 230);
    R.Par(Banda, QStringLiteral("UF:"), nome("UF").constData(), 500, y + 16, 60);
    R.Par(Banda, QStringLiteral("CEP:"), nome("Cep").constData(), 570, y + 16, 148);
}

void pPreencheEmpresaFicha(const RotulosFicha& R, ClientDataSet* Cds, Band* ChildBandLocal, double dAlturaLocal,
                           const QString& sTipoCliente, const QString& sTipoLocal)
{
    const auto v = [Cds](const QString& c) { return fValorFicha(Cds, c); };
    // All these labels must exist already, from the company, workplace and address functions
    // above. The two document captions are left out because their present text is the fallback
    // when the type is null.
    R.Limpa({"QRLbNome_Cliente", "QRLbCNPJ", "QRLbFantasia", "QRLbNome_Local", "QRLbSCNPJ", "QRLbEndereco",
             "QRLbEnd_Nro", "QRLbComplemento", "QRLbBairro", "QRLbMunicipio", "QRLbUF", "QRLbCep"});
    // A workplace id of 0 counts as none, just like null.
    const bool local = !fNuloFicha(Cds, QStringLiteral("ID_Local"))
                       && Cds->FieldByName(QStringLiteral("ID_Local"))->AsInteger() != 0;
    R.Texto("QRLbNome_Cliente", v(QStringLiteral("Nome_Cliente")));
    R.Texto("QRLbCnpjLB", fRotuloInscricaoFicha(Cds, sTipoCliente, R["QRLbCnpjLB"]->Caption()));
    R.Texto("QRLbCNPJ", fMascaraFicha(v(QStringLiteral("CNPJ")), kMascaraCNPJ));
    R.Texto("QRLbFantasia", v(QStringLiteral("Fantasia")));
    // The band is reopened or closed for each record, since the one before may have differed.
    ChildBandLocal->SetHeight(local ? dAlturaLocal : 0);
    if (local) {
        R.Texto("QRLbNome_Local", v(QStringLiteral("Nome_Local")));
        R.Texto("QRLbCnpjLocalLB", fRotuloInscricaoFicha(Cds, sTipoLocal, R["QRLbCnpjLocalLB"]->Caption()));
        R.Texto("QRLbSCNPJ", fMascaraFicha(v(QStringLiteral("SCNPJ")), kMascaraCNPJ));
    }
    // With a workplace, the S columns are read and its address takes the place of the company's:
    // "Bairro" becomes SBairro. A null workplace field prints empty and does not fall back to the
    // company's value.
    const QString p = local ? QStringLiteral("S") : QString();
    const auto e = [&](const char* c) { return v(p + QLatin1String(c)); };
    // Trimming removes the joining blank when the type or the street is empty.
    R.Texto("QRLbEndereco", (e("Tipo_End") + QLatin1Char(' ') + e("Endereco")).trimmed());
    R.Texto("QRLbEnd_Nro", e("End_Nro"));
    if (!e("Complemento").isEmpty())
        R.Texto("QRLbComplemento", e("Complemento"));
    R.Texto("QRLbBairro", e("Bairro"));
    R.Texto("QRLbMunicipio", e("Municipio"));
    R.Texto("QRLbUF", e("UF"));
    R.Texto("QRLbCep", fMascaraFicha(e("Cep"), kMascaraCEP));
}

// --- The forms' shared statements -------------------------------------------------------------

namespace {

// A column name cannot be a bound parameter and has to stand in the SQL text, so the caller's text
// is only compared and one of two literals is used. Whatever is not ID_AnamProntuario, in upper or
// lower case, gives ID_AnamExFisico.
QString colunaQuestionario(const QString& sColuna)
{
    // Only the two questionnaire columns of Emp_Cfg are ever named.
    return sColuna.compare(QLatin1String("ID_AnamProntuario"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("ID_AnamProntuario")
               : QStringLiteral("ID_AnamExFisico");
}

} // namespace

// Uses the aliases C, M, CLS, CLSA and MS, which fSQLJuncoesEmpresaLocal declares; a statement
// needs both, with the same expression for local. tipoLocal names the type column and differs
// between statements (STipoPessoa, STipo_Pessoa), so the caller must hand the matching name to
// pPreencheEmpresaFicha.
QString fSQLColunasEmpresaLocal(const char* local, const char* tipoLocal)
{
    return QStringLiteral(
               "C.Nome AS Nome_Cliente, C.Tipo_Pessoa, C.Fantasia, C.Nro_Docto AS CNPJ, C.Tipo_End, C.Endereco, "
               "C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, M.Nome AS Municipio, C.UF, C.Cep, "
               "%1 AS ID_Local, CLS.Descricao AS Nome_Local, CLSA.Tipo_Pessoa AS %2, CLSA.Nro_Docto AS SCNPJ, "
               "CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro, "
               "CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio, "
               "MS.Nome AS SMunicipio, CLSA.UF AS SUF, CLSA.Cep AS SCep")
        .arg(QLatin1String(local), QLatin1String(tipoLocal));
}

QString fSQLJuncoesEmpresaLocal(const char* cliente, const char* local)
{
    // The client is an inner join, so a row without one disappears; the workplace is optional and
    // leaves null columns. The closing blank lets the next join be appended directly.
    return QStringLiteral("INNER JOIN Pessoas C ON C.ID_Pessoa = %1 "
                          "LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio "
                          "LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = %2 "
                          "LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao "
                          "LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio ")
        .arg(QLatin1String(cliente), QLatin1String(local));
}

// With "MC", "CFGMC" and "MC" this gives MC.Nome AS Nome_MC, CFGMC.Nro_CRM AS NroCRM_MC and so on,
// the names textoPapel asks for. The two table aliases must be joined by the statement itself.
QString fSQLColunasMedico(const char* pessoa, const char* cfg, const char* sufixo)
{
    return QStringLiteral("%1.Nome AS Nome_%3, %2.Nro_CRM AS NroCRM_%3, %2.UF_CRM AS UFCRM_%3, "
                          "%2.Med_NroRegistro AS MedNroRegistro_%3, %2.UF_NroRegistro AS UFNroRegistro_%3")
        .arg(QLatin1String(pessoa), QLatin1String(cfg), QLatin1String(sufixo));
}

// CMR must stand earlier in the FROM. ECfg has to come before RT and CFGRT, which join on its
// ID_RespTecnico; the questionnaire joins of agendamento use the same ECfg.
const QString kSQLJuncoesCoordenadorRT = QStringLiteral(
    "LEFT JOIN Pessoas MC ON MC.ID_Pessoa = CMR.ID_MedCoord "
    "LEFT JOIN Prof_Cfg CFGMC ON CFGMC.ID_Profissional = CMR.ID_MedCoord "
    "LEFT JOIN Emp_Cfg ECfg ON ECfg.ID_Empresa = CMR.ID_Empresa "
    "LEFT JOIN Pessoas RT ON RT.ID_Pessoa = ECfg.ID_RespTecnico "
    "LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = ECfg.ID_RespTecnico ");

namespace {

// sMapa and sMedico go into the text unchanged, so they must be a number or a parameter name. The
// final arg applies to the last literal alone, the other pieces being already complete. The
// examining doctor is a left join, so an id that matches nobody still returns the map, with null
// doctor columns.
QString mapaRisco(const QString& sMapa, const QString& sMedico)
{
    return QStringLiteral("SELECT CMR.ID_MapRisco, CMR.ID_Empresa, CMR.ID_Cliente, ") + fSQLColunasEmpresaLocal("CMR.ID_Local", "STipoPessoa")
           + QStringLiteral(", CMR.ID_MedCoord, ") + fSQLColunasMedico("MC", "CFGMC", "MC")
           + QStringLiteral(", CA.Ass_MedCoord, CFGMC.Assinatura AS Assinatura_MC, CFGMC.Img_Assinatura AS ImgAssinatura_MC, "
                            "CFGMC.ID_Especialidade AS ID_EspecialidadeMC, ")
           + fSQLColunasMedico("RT", "CFGRT", "RT")
           + QStringLiteral(", CFGRT.ID_Especialidade AS ID_EspecialidadeRT, ME.ID_Pessoa AS ID_Medico, "
                            "ME.Nome AS Nome_ME, CFGME.Nro_CRM AS NroCRM_ME, CFGME.UF_CRM AS UFCRM_ME, CA.Ass_MedExam, "
                            "CFGME.Assinatura AS Assinatura_ME, CFGME.Img_Assinatura AS ImgAssinatura_ME "
                            "FROM Cli_MapRiscos CMR ")
           + fSQLJuncoesEmpresaLocal("CMR.ID_Cliente", "CMR.ID_Local")
           + QStringLiteral("LEFT JOIN Cli_Ad CA ON CA.ID_Cliente = CMR.ID_Cliente ") + kSQLJuncoesCoordenadorRT
           + QStringLiteral("LEFT JOIN Pessoas ME ON ME.ID_Pessoa = %2 "
                            "LEFT JOIN Prof_Cfg CFGME ON CFGME.ID_Profissional = ME.ID_Pessoa "
                            "WHERE CMR.ID_MapRisco = %1")
                 .arg(sMapa, sMedico);
}

} // namespace

QString fSQLMapRiscoFicha(qint64 iID_MapRisco, qint64 iID_Medico)
{
    // The ids arrive as integers, so only digits can enter the statement.
    return mapaRisco(QString::number(iID_MapRisco), QString::number(iID_Medico));
}

QString fSQLConvocacaoFicha()
{
    // Goes from the map to its client and from there to the client's employees, without testing
    // their status or sector; any narrowing is up to the caller. Personal data and the technical
    // head are left joins, so an employee is not lost for lack of them.
    return QStringLiteral(
        "SELECT CMR.ID_Empresa, CMR.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ_Cliente,"
        " CF.ID_Funcionario, F.Nome AS Nome_Funcionario, FAD.Raca, PF.UF_RG, RT.Nome AS Nome_RT, CFGRT.Nro_CRM AS NroCRM_RT,"
        " CFGRT.UF_CRM AS UFCRM_RT, CFGRT.Med_NroRegistro AS MedNroRegistro_RT,"
        " CFGRT.UF_NroRegistro AS UFNroRegistro_RT"
        " FROM Cli_MapRiscos CMR"
        " INNER JOIN Cli_Funcionarios CF ON CF.ID_Cliente = CMR.ID_Cliente"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = CMR.ID_Cliente"
        " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
        " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
        " LEFT JOIN Func_Ad FAD ON FAD.ID_Funcionario = CF.ID_Funcionario"
        " LEFT JOIN Emp_Cfg ECfg ON ECfg.ID_Empresa = CMR.ID_Empresa"
        " LEFT JOIN Pessoas RT ON RT.ID_Pessoa = ECfg.ID_RespTecnico"
        " LEFT JOIN Prof_Cfg CFGRT ON CFGRT.ID_Profissional = ECfg.ID_RespTecnico"
        " WHERE CMR.ID_MapRisco = :ID_MapRisco"
        " ORDER BY CF.ID_Funcionario");
}

// The inner join on Emp_Cfg means that a company without a configuration row returns nothing, not
// even its name.
const QString kSQLEmpresaFicha = QStringLiteral(
    "SELECT P.Nome AS NOME_EMPRESA, P.FANTASIA, P.NRO_DOCTO, P.IE_RG, P.CCM_NIT, P.TIPO_END, P.ENDERECO, P.END_NRO,"
    " P.COMPLEMENTO, P.BAIRRO, P.COD_MUNICIPIO, M.Nome AS MUNICIPIO, P.CEP, P.UF, P.FONE1, P.FONE2, P.EMAIL, P.SITE,"
    " ECfg.Logotipop"
    " FROM Pessoas P INNER JOIN Emp_Cfg ECfg ON ECfg.ID_Empresa = P.ID_Pessoa"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
    " WHERE P.ID_Pessoa = :ID_Empresa");

QString fSQLMapRiscoFichaParams()
{
    // The same statement with named parameters; the caller has to bind both, the doctor included.
    return mapaRisco(QStringLiteral(":ID_MapRisco"), QStringLiteral(":ID_Medico"));
}

QString fSQLQuestionarioFicha(const QString& sColuna, qint64 iID_Empresa, std::optional<int> iSexo)
{
    // Items without a position get 9999 and so come after the usual positions of their group.
    // Sorting by ID_PergGrupo first is what pPreencheAnamnese needs to print each title once.
    QString s = QStringLiteral(
                    "SELECT PG.ID_PergGrupo, PA.ID_Pergunta, PG.Descricao AS Grupo, PA.Descricao AS Pergunta, "
                    "PA.RespostaSim, PA.RespostaNao, COALESCE(I.Posicao, 9999) AS Posicao "
                    "FROM Emp_Cfg ECfg "
                    "INNER JOIN Cfg_AnamItens I ON I.ID_AnamCFG = ECfg.%1 "
                    "INNER JOIN Cfg_AnamGrupos G ON G.ID_AnamCFG = I.ID_AnamCFG AND G.ID_PergGrupo = I.ID_PergGrupo "
                    "INNER JOIN Perg_Grupos PG ON PG.ID_PergGrupo = I.ID_PergGrupo "
                    "INNER JOIN Perg_Anamnese PA ON PA.ID_Pergunta = I.ID_Pergunta "
                    "WHERE ECfg.ID_Empresa = %2")
                    .arg(colunaQuestionario(sColuna))
                    .arg(iID_Empresa);
    // One argument fills both places of %1: for 1 the tests read IN (1, 2), so questions marked 2
    // are kept for either sex. Giving a sex also drops groups and items flagged Periodico; without
    // one all items are returned.
    if (iSexo)
        s += QStringLiteral(" AND G.Periodico = 0 AND PG.Sexo IN (%1, 2) AND I.Periodico = 0 AND PA.Sexo IN (%1, 2)")
                 .arg(*iSexo);
    return s + QStringLiteral(" ORDER BY ID_PergGrupo, Posicao");
}

namespace {

QString agendamento(const QString& sAgendamento, const QString& sColuna)
{
    // An empty sColuna means the appointment alone. With a questionnaire the appointment's data
    // repeat on the row of each question.
    const bool questionario = !sColuna.isEmpty();
    QString s = QStringLiteral("SELECT A.ID_Agendamento, A.ID_MapRisco, A.Dta_Agendamento, A.ID_Cliente, "
                               "A.ID_Funcionario, A.Tipo_Exame, A.ID_Lotacao, A.ID_Cargo, A.ID_Medico, CMR.ID_Empresa, ")
                + fSQLColunasEmpresaLocal("A.ID_Local", "STipo_Pessoa") + QStringLiteral(", ")
                + fSQLColunasMedico("MC", "CFGMC", "MC") + QStringLiteral(", ") + fSQLColunasMedico("RT", "CFGRT", "RT")
                + QStringLiteral(", F.Nome AS Nome_Funcionario, F.IE_RG AS RG, F.Nro_Docto AS CPF, PF.Dta_Nascimento, "
                                 "PF.Sexo, PF.Est_Civil, PF.Foto, FAD.Tipo_Sanguineo, CL.Descricao AS Dsc_Amb, CL.codAmb, "
                                 "CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo, CA.Ass_MedCoord, CA.Ass_MedExam, "
                                 "CA.Aproveit_Exame, CFGMC.Assinatura AS Assinatura_MC, "
                                 "CFGMC.Img_Assinatura AS ImgAssinatura_MC");
    // These columns use PG, PA and I, which exist only through the joins added under the same flag
    // below; the pieces must change together.
    if (questionario)
        s += QStringLiteral(", PG.ID_PergGrupo, PA.ID_Pergunta, PG.Descricao AS Grupo, PA.Descricao AS Pergunta, "
                            "PA.RespostaSim, PA.RespostaNao, COALESCE(I.Posicao, 9999) AS Posicao");
    // The map is a left join, so an appointment without one keeps its row; the company, the
    // coordinator and the technical head then come out null, because they are reached through CMR.
    // For the same reason CMR must stand before kSQLJuncoesCoordenadorRT.
    s += QStringLiteral(" FROM Agendamento A "
                        "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
                        "LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
                        "LEFT JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario "
                        "LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
                        "LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
                        "LEFT JOIN Cli_Ad CA ON CA.ID_Cliente = A.ID_Cliente "
                        "LEFT JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = A.ID_MapRisco ")
         + fSQLJuncoesEmpresaLocal("A.ID_Cliente", "A.ID_Local") + kSQLJuncoesCoordenadorRT;
    // Left joins here, unlike in fSQLQuestionarioFicha: an appointment whose company has no
    // questionnaire still returns one row, with the question columns null.
    if (questionario)
        s += QStringLiteral("LEFT JOIN Cfg_AnamItens I ON I.ID_AnamCFG = ECfg.%1 "
                            "LEFT JOIN Cfg_AnamGrupos G ON G.ID_AnamCFG = I.ID_AnamCFG AND G.ID_PergGrupo = I.ID_PergGrupo "
                            "LEFT JOIN Perg_Grupos PG ON PG.ID_PergGrupo = I.ID_PergGrupo "
                            "LEFT JOIN Perg_Anamnese PA ON PA.ID_Pergunta = I.ID_Pergunta ")
                 .arg(colunaQuestionario(sColuna));
    // The literal opens without a blank because each join piece before it ends with one.
    s += QStringLiteral("WHERE A.ID_Agendamento = %1").arg(sAgendamento);
    if (questionario)
        s += QStringLiteral(" ORDER BY PG.ID_PergGrupo, Posicao");
    return s;
}

} // namespace

QString fSQLAgendamentoFicha(qint64 iID_Agendamento, const QString& sColuna)
{
    return agendamento(QString::number(iID_Agendamento), sColuna);
}

QString fSQLAgendamentoFichaParams()
{
    // The empty column leaves the questionnaire out, so this variant has only :ID_Agendamento to
    // bind.
    return agendamento(QStringLiteral(":ID_Agendamento"), {});
}

} // namespace vemo::packs
