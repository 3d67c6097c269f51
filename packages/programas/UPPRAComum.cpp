/*
 * Builds the parts that several printed reports share (page headers and footers, location and
 * signature blocks, chained text and table bands) and loads the data that fills them. Controls
 * come first: pCriaPaginaPrograma and its helpers place them and hand back pointers, which
 * pCarregaPrestadorCliente then needs to set the logos. The footer's two text lines are read
 * through pointers at print time, so the caller's strings must outlive the report. Running text is
 * laid out by pItensTexto, which appends bands to a chain whose last band the caller holds. The
 * signature rule works on flags copied from a dataset row and touches no report control.
 */
#include "UPPRAComum.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/Dialogs.h"
#include "platform/report/TextMeasure.h"

#include "packages/controls/DLV_Justifica.h"

namespace vemo::packs {

namespace {

// Must stay equal to kLarguraPrograma: the page label is placed with that constant, while the logo
// beside it is placed with this one.
constexpr double kLarguraPagina = 718;

ReportLabel* fRotuloCentrado(Band* b, const QString& sNome, double y, double h, const QFont& fonte,
                             const QString& sTexto = {})
{
    // The title lines run from 125 to 593 (125 + 718 - 250), which leaves 5 units free beside each
    // 120-wide logo; a wider logo or label would overlap.
    auto* l = b->Add<ReportLabel>(sNome, 125, y, kLarguraPagina - 250, h);
    l->SetFont(fonte);
    l->SetAlignment(Qt::AlignHCenter);
    l->SetCaption(sTexto);
    return l;
}

ReportImage* fLogo(Band* b, const QString& sNome, double x)
{
    auto* i = b->Add<ReportImage>(sNome, x, 2, 120, 60);
    i->SetStretch(true);
    i->SetKeepAspect(true);
    i->SetCenter(true);
    return i;
}

} // namespace

bool fSim(const QVariant& Flag)
{
    // The null test matters because a typed null integer in a QVariant converts to "0" and would
    // otherwise read as yes. Going through trimmed text lets a numeric 0 and a padded "0 " give
    // the same answer.
    return !Flag.isNull() && Flag.toString().trimmed() == QLatin1String("0");
}

bool fNao(const QVariant& Flag)
{
    // Not the negation of fSim: a null, or a value other than 0 and 1, is false in both. Rules
    // that need an explicit no have to call this one.
    return !Flag.isNull() && Flag.toString().trimmed() == QLatin1String("1");
}

CabecalhoPrograma pCriaCabecalhoPrograma(Report* Relatorio, const QString& sSufixo, const QString& sTitulo,
                                         const QString& sSubtitulo)
{
    CabecalhoPrograma c;
    c.Banda = Relatorio->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand") + sSufixo, 72);
    c.LogoPrestador = fLogo(c.Banda, QStringLiteral("QRImgLogoPrestador") + sSufixo, 0);
    // The client's logo starts at 718 - 120 = 598, so its right edge meets the page width.
    c.LogoCliente = fLogo(c.Banda, QStringLiteral("QRImgLogoCliente") + sSufixo, kLarguraPagina - 120);
    fRotuloCentrado(c.Banda, QStringLiteral("QRLbTitulo") + sSufixo, 14, 20,
                    ReportFont(QStringLiteral("Arial"), 12, fsBold), sTitulo);
    fRotuloCentrado(c.Banda, QStringLiteral("QRLbSubtitulo") + sSufixo, 36, 18,
                    ReportFont(QStringLiteral("Arial"), 9, fsBold), sSubtitulo);
    auto* regua = c.Banda->Add<ReportShape>(QString(), 0, 66, kLarguraPagina, 2);
    regua->SetShape(ShapeType::HorLine);
    regua->SetPenWidth(1.5);
    return c;
}

RodapePrograma pCriaRodapePrograma(Report* Relatorio, const QString& sSufixo)
{
    RodapePrograma r;
    // The 64 units are used from the top down: signature 0 to 30, rule at 32, address 36 to 48,
    // contact 49 to 61. Raising one height means moving what lies below it.
    r.Banda = Relatorio->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand") + sSufixo, 64);
    r.Assinatura = r.Banda->Add<ReportImage>(QStringLiteral("QRImgAssinatura") + sSufixo, (kLarguraPagina - 160) / 2,
                                             0, 160, 30);
    r.Assinatura->SetStretch(true);
    r.Assinatura->SetKeepAspect(true);
    r.Assinatura->SetCenter(true);
    r.Banda->Add<ReportShape>(QString(), 0, 32, kLarguraPagina, 1)->SetShape(ShapeType::HorLine);
    const QFont fonte = ReportFont(QStringLiteral("Arial"), 7);
    r.Endereco = r.Banda->Add<ReportLabel>(QStringLiteral("QRLbEmpresaEndereco") + sSufixo, 0, 36, kLarguraPagina, 12);
    r.Contato = r.Banda->Add<ReportLabel>(QStringLiteral("QRLbEmpresaTelefone") + sSufixo, 0, 49, kLarguraPagina, 12);
    for (ReportLabel* l : {r.Endereco, r.Contato}) {
        l->SetFont(fonte);
        l->SetAlignment(Qt::AlignHCenter);
    }
    return r;
}

bool ContadorRodapeAssinatura::AntesImprimir()
{
    // Each printed footer uses two counts, one before and one after printing, so 0 and 4 are the
    // first and third footers since Zera. For a report of two pages printed twice, these are the
    // first page of each pass.
    const bool habilita = m_n == 0 || m_n == 4;
    ++m_n;
    return habilita;
}

bool ContadorRodapeAssinatura::DepoisImprimir()
{
    // Tests the value left by AntesImprimir: a footer enabled at 0 arrives here with 1, and one
    // enabled at 4 arrives with 5. The two calls must therefore strictly alternate; a skipped or
    // extra call shifts all later footers.
    const bool desabilita = m_n == 1 || m_n == 5;
    ++m_n;
    return desabilita;
}

PaginaPrograma pCriaPaginaPrograma(Report* Relatorio, int iPagina, const QString& sTitulo, const QString& sSubtitulo,
                                   const QString& sRotuloPagina, const QString* pEndereco, const QString* pContato,
                                   ContadorRodapeAssinatura* pContador, int iPrimeiroRodape)
{
    PaginaPrograma p;
    const QString sufixo = QString::number(iPagina);
    // Page 1 gets no header, so its Cabecalho pointers stay null and callers must not collect its
    // logos.
    if (iPagina >= 2) {
        p.Cabecalho = pCriaCabecalhoPrograma(Relatorio, sufixo, sTitulo, sSubtitulo);
        if (!sRotuloPagina.isEmpty())
            fRotulo(p.Cabecalho.Banda, QStringLiteral("QRLbPagina") + sufixo, kLarguraPrograma - 240, 54, 115, 12,
                    fFonte(7), sRotuloPagina, Qt::AlignRight);
    }
    // With the default of 3, page 2 returns here with a header and null footer pointers; passing 2
    // gives that page a footer as well.
    if (iPagina < iPrimeiroRodape)
        return p;
    p.Rodape = pCriaRodapePrograma(Relatorio, sufixo);
    // The handler captures the pointer, not the text, so the lines may be loaded after the page is
    // created. From the first page with a footer on, both pointers must be valid whenever the
    // report prints.
    p.Rodape.Endereco->OnPrint = [pEndereco](TextControl&, QString& t) { t = *pEndereco; };
    p.Rodape.Contato->OnPrint = [pContato](TextControl&, QString& t) { t = *pContato; };
    if (pContador) {
        // The image pointer is copied into a local because the handlers run long after p has gone
        // out of scope. The counter is also held by pointer and must live as long as the report.
        ReportImage* assinatura = p.Rodape.Assinatura;
        p.Rodape.Banda->BeforePrint = [pContador, assinatura](Band&, bool&) {
            // The handlers only act when the counter says so, and otherwise leave the image's
            // state as it is. Without a counter neither handler is set, and the signature's state
            // never changes from page to page.
            if (pContador->AntesImprimir())
                assinatura->SetEnabled(true);
        };
        p.Rodape.Banda->AfterPrint = [pContador, assinatura](Band&, bool) {
            if (pContador->DepoisImprimir())
                assinatura->SetEnabled(false);
        };
    }
    return p;
}

void pCriaLocalizacaoPrograma(Band* loc, QHash<QString, ReportLabel*>& Rotulos, bool bQuadro)
{
    const auto legenda = [loc](double x, double y, double w, const QString& t) {
        fRotulo(loc, QString(), x, y, w, 14, fFonte(9, fsBold), t);
    };
    // The control name doubles as the key in Rotulos. It is "QRLb" plus the column name, which is
    // how pPreencheLocalizacaoPrograma finds the label again, so rename both together.
    const auto valor = [loc, &Rotulos](const char* nome, double x, double y, double w) {
        Rotulos.insert(QLatin1String(nome), fRotulo(loc, QLatin1String(nome), x, y, w, 14, fFonte(9)));
    };
    fRotulo(loc, QString(), 0, 6, kLarguraPrograma, 14, fFonte(10, fsBold), QStringLiteral("1.2 - LOCALIZAÇÃO"));
    fRetangulo(loc, 0, 22, kLarguraPrograma, 40);
    legenda(4, 25, 70, QStringLiteral("Endereço"));
    valor("QRLbEndereco", 76, 25, 400);
    legenda(480, 25, 50, QStringLiteral("Bairro"));
    valor("QRLbBairro", 532, 25, 182);
    legenda(4, 43, 40, QStringLiteral("CEP"));
    valor("QRLbCep", 46, 43, 90);
    legenda(140, 43, 50, QStringLiteral("Cidade"));
    valor("QRLbMunicipio", 192, 43, 200);
    legenda(396, 43, 50, QStringLiteral("Estado"));
    valor("QRLbUF", 448, 43, 40);
    legenda(500, 43, 60, QStringLiteral("Telefone"));
    valor("QRLbFone1", 562, 43, 152);
    if (!bQuadro)
        return;
    fRotulo(loc, QString(), 0, 70, kLarguraPrograma, 14, fFonte(10, fsBold), QStringLiteral("1.3 - QUADRO DE FUNCIONÁRIOS"));
    fRetangulo(loc, 0, 86, kLarguraPrograma, 22);
    legenda(4, 90, 160, QStringLiteral("Número de Funcionários"));
    valor("QRLbQtde_FuncLev", 168, 90, 100);
}

void pPreencheLocalizacaoPrograma(ClientDataSet* Cds, const QHash<QString, ReportLabel*>& Rotulos)
{
    // This label is used without a null test, so Rotulos must already have been filled by
    // pCriaLocalizacaoPrograma.
    Rotulos.value(QStringLiteral("QRLbEndereco"))
        ->SetCaption(fPreechTipoEndereco(fTextoCds(Cds, "Tipo_End"), fTextoCds(Cds, "Endereco"),
                                         fTextoCds(Cds, "End_Nro"), fTextoCds(Cds, "Complemento")));
    // Labels that were not created are skipped, which is what happens to QRLbQtde_FuncLev when the
    // block was drawn without bQuadro.
    for (const char* c : {"Bairro", "Cep", "Municipio", "UF", "Fone1", "Qtde_FuncLev"})
        if (ReportLabel* l = Rotulos.value(QStringLiteral("QRLb") + QLatin1String(c)))
            l->SetCaption(fTextoCds(Cds, c));
}

QVariant fCampoCds(ClientDataSet* Cds, const char* sCampo)
{
    // The state of the dataset is tested before the column is looked up, so fTextoCds and fDataCds
    // can be called on a closed or empty dataset and give an empty text or an invalid date.
    const Field* f = Cds->Active() && !Cds->IsEmpty() ? Cds->FindField(QLatin1String(sCampo)) : nullptr;
    return f ? f->Value() : QVariant();
}

QString fTextoCds(ClientDataSet* Cds, const char* sCampo)
{
    return fCampoCds(Cds, sCampo).toString();
}

QDate fDataCds(ClientDataSet* Cds, const char* sCampo)
{
    const QVariant v = fCampoCds(Cds, sCampo);
    return v.isNull() ? QDate() : v.toDate();
}

QString fDataTextoCds(ClientDataSet* Cds, const char* sCampo)
{
    const QDate d = fDataCds(Cds, sCampo);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString fSQLEmpresaPrograma(const QString& sColunaPrestador)
{
    // The column name becomes part of the SQL text, because a bound parameter can carry only a
    // value; it must name a column of Cli_MapRiscos chosen in code. The left joins keep a provider
    // that has no configuration or municipality row, with a null logo or city name.
    return QStringLiteral(
               "SELECT P.ID_Pessoa AS ID_PESSOA, P.Nome AS NOME_EMPRESA, P.Fantasia AS FANTASIA, P.Nro_Docto AS NRO_DOCTO,"
               " P.IE_RG, P.CCM_NIT, P.Tipo_End AS TIPO_END, P.Endereco AS ENDERECO, P.End_Nro AS END_NRO,"
               " P.Complemento AS COMPLEMENTO, P.Bairro AS BAIRRO, P.Cod_Municipio AS COD_MUNICIPIO, M.Nome AS MUNICIPIO,"
               " P.Cep AS CEP, P.UF, P.Fone1 AS FONE1, P.Fone2 AS FONE2, P.Email AS EMAIL, P.Site AS SITE, EC.Logotipop"
               " FROM Cli_MapRiscos CMR"
               " INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.%1"
               " LEFT JOIN Emp_Cfg EC ON EC.ID_Empresa = P.ID_Pessoa"
               " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
               " WHERE CMR.ID_MapRisco = :ID_MapRisco")
        .arg(sColunaPrestador);
}

// Built during static initialisation. Its order relative to other source files is unspecified, so
// another file's global initialiser must not read it.
const QString kSQLEmpresaPPRA = fSQLEmpresaPrograma(QStringLiteral("ID_PrestPPRA"));

QFont fFonte(double pt, int estilo)
{
    return ReportFont(QStringLiteral("Arial"), pt, estilo);
}

ReportLabel* fRotulo(Band* b, const QString& nome, double x, double y, double w, double h, const QFont& fonte,
                     const QString& texto, Qt::Alignment alin)
{
    auto* l = b->Add<ReportLabel>(nome, x, y, w, h);
    l->SetFont(fonte);
    l->SetCaption(texto);
    l->SetAlignment(alin);
    return l;
}

ReportShape* fRetangulo(Band* b, double x, double y, double w, double h)
{
    auto* s = b->Add<ReportShape>(QString(), x, y, w, h);
    s->SetShape(ShapeType::Rectangle);
    return s;
}

// Appends a band to the chain that starts at the report's title band.
Band* fProxima(Band*& ultima, double altura)
{
    // The new band is a child of the current last one, and the caller's pointer moves on to it.
    // Bands thus follow each other in call order, and ultima must point to an existing band at the
    // start.
    ultima = ultima->AddChild(QString(), altura);
    return ultima;
}

// A ruled table: equal columns unless the first gets dPrimeira of the width.
static void pTabela(Band*& ultima, const QList<QStringList>& linhas, int iVazias = 0)
{
    if (linhas.isEmpty())
        return;
    // The heading row fixes the number of columns: in later rows extra cells are dropped and
    // missing ones print empty.
    const int colunas = int(linhas.first().size());
    QList<double> larguras;
    if (colunas == 2) {
        larguras = {kLarguraPrograma * 0.45, kLarguraPrograma * 0.55};
    } else {
        // With 3 columns the first is 287.2 wide and the others 215.4 each; with 4 the first is
        // 215.4 and the others about 167.5. The widths add up to 718 in both cases.
        const double primeira = colunas >= 4 ? kLarguraPrograma * 0.30 : kLarguraPrograma * 0.40;
        const double demais = (kLarguraPrograma - primeira) / (colunas - 1);
        larguras << primeira;
        for (int i = 1; i < colunas; ++i)
            larguras << demais;
    }
    QList<QStringList> todas = linhas;
    // Blank rows are as wide as the heading and pass through the same loop, so they get their
    // borders and at least one line of height.
    for (int i = 0; i < iVazias; ++i)
        todas << QStringList(colunas, QString());
    for (int l = 0; l < todas.size(); ++l) {
        const QStringList& celulas = todas[l];
        // The row is as high as its tallest cell's lines.
        const QFont fonte = fFonte(8, l == 0 ? fsBold : 0);
        qsizetype linhasTexto = 1;
        // Text is broken at the cell width less 6, the same width and font the label below gets.
        // If they differed, the measured height would no longer fit the printed lines.
        for (int c = 0; c < colunas && c < celulas.size(); ++c)
            linhasTexto = std::max(linhasTexto, BreakText(celulas[c], fonte, larguras[c] - 6, true).size());
        const double h = 6 + linhasTexto * TextMetrics::LineHeight(fonte);
        Band* b = fProxima(ultima, h);
        double x = 0;
        for (int c = 0; c < colunas; ++c) {
            // One unit of extra width and height makes neighbouring rectangles overlap on their
            // border, so the rule between two cells is drawn as a single line.
            auto* r = fRetangulo(b, x, 0, larguras[c] + 1, h + 1);
            if (l == 0)
                r->SetBrushColor(QColor(225, 225, 225));
            auto* t = fRotulo(b, QString(), x + 3, 3, larguras[c] - 6, h - 4, fonte,
                              c < celulas.size() ? celulas[c] : QString(), c == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
            t->SetWordWrap(true);
            x += larguras[c];
        }
    }
    // An empty band keeps the table apart from whatever is appended next.
    fProxima(ultima, 8);
}

static QList<QStringList> fLinhasTabela(const QString& s, int* iVazias = nullptr)
{
    QList<QStringList> linhas;
    for (const QString& linha : s.split(u'\n')) {
        // A line starting with "#" is never printed, even when the caller passes no iVazias. "#5"
        // asks for five blank rows; a number that does not parse gives 0.
        if (linha.startsWith(u'#')) {
            if (iVazias)
                *iVazias = linha.mid(1).toInt();
            continue;
        }
        linhas << linha.split(u'|');
    }
    return linhas;
}

void pItensTexto(Band*& ultima, const QList<ItemTexto>& itens)
{
    for (const ItemTexto& i : itens) {
        switch (i.tipo) {
        case ItemTexto::Titulo:
            fRotulo(fProxima(ultima, 24), QString(), 0, 6, kLarguraPrograma, 16, fFonte(11, fsBold), i.texto);
            break;
        case ItemTexto::Subtitulo:
            fRotulo(fProxima(ultima, 20), QString(), 0, 4, kLarguraPrograma, 14, fFonte(9, fsBold), i.texto);
            break;
        case ItemTexto::Paragrafo: {
            auto* m = fProxima(ultima, 20)->Add<dlv::TQRDLV_Memo>(QString(), 0, 2, kLarguraPrograma, 14);
            m->SetFont(fFonte(9));
            m->SetLines({i.texto});
            // The gap after a paragraph is a band of its own, separate from the one that holds the
            // memo.
            fProxima(ultima, 4);
            break;
        }
        case ItemTexto::Tabela:
            pTabela(ultima, fLinhasTabela(i.texto));
            break;
        case ItemTexto::Ficha: {
            // Has to start at 0, since fLinhasTabela writes it only when the text holds a "#"
            // line.
            int vazias = 0;
            const QList<QStringList> linhas = fLinhasTabela(i.texto, &vazias);
            pTabela(ultima, linhas, vazias);
            break;
        }
        }
    }
}

const QString kSQLClientePrograma = QStringLiteral(
    "SELECT CLI.ID_Pessoa, CLI.Nome, CA.Logotipop FROM Pessoas CLI"
    " INNER JOIN Cli_AD CA ON CLI.ID_Pessoa = CA.ID_Cliente"
    " WHERE CLI.Cliente = 1 AND CLI.ID_Pessoa = :ID_Cliente");

// The test on ID_Local belongs to the join condition: a map with 0 there still returns its client,
// with a null site. In the WHERE clause it would remove the whole row.
const QString kSQLClienteMapa = QStringLiteral(
    "SELECT C.ID_Pessoa AS ID_Cliente, C.Nome AS Nome_Cliente, CA.Logotipop, L.ID_Lotacao,"
    " L.Descricao AS Nome_Lotacao"
    " FROM Cli_MapRiscos MR"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = MR.ID_Cliente"
    " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = C.ID_Pessoa"
    " LEFT JOIN Cli_Lotacoes L ON L.ID_Lotacao = MR.ID_Local AND MR.ID_Local <> 0"
    " WHERE MR.ID_MapRisco = :ID_MapRisco");

const QString kSQLProfRespPrograma = QStringLiteral(
    "SELECT P.Nome AS ProfResp, PC.Nro_CRM, PC.UF_CRM, PC.Med_NroRegistro, PC.Assinatura, PC.Img_Assinatura,"
    " CA.Ass_ProfTec"
    " FROM Cli_MapRiscos CMR"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.ID_RespAmbPPP"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
    " INNER JOIN Cli_AD CA ON CA.ID_Cliente = CMR.ID_Cliente"
    " WHERE CMR.ID_MapRisco = :ID_MapRisco");

void pMascarasEmpresaPrograma(ClientDataSet* CdsEmpresa)
{
    // The columns are used without a null test, so the dataset must have been loaded by a
    // statement that returns CEP, FONE1 and FONE2.
    CdsEmpresa->FieldByName(QStringLiteral("CEP"))->SetEditMask(kMascaraCEP);
    for (const char* fone : {"FONE1", "FONE2"})
        CdsEmpresa->FieldByName(QLatin1String(fone))->SetEditMask(QStringLiteral("(99)9999-9999;0; "));
}

FlagsAssinatura fFlagsAssinatura(ClientDataSet* Cds)
{
    // Statements bring different columns; kSQLProfRespPrograma, for one, has no role columns. A
    // missing one stays null, which fSim and fNao both answer with false, so it can never permit a
    // signature.
    const auto valor = [Cds](const char* nome) {
        const Field* f = Cds->FindField(QLatin1String(nome));
        return f ? f->Value() : QVariant();
    };
    FlagsAssinatura a;
    a.MedCoordenador = valor("MED_COORDENADOR");
    a.Medico = valor("MEDICO");
    a.EngSeguranca = valor("ENG_SEGURANCA");
    a.TecSeguranca = valor("TEC_SEGURANCA");
    a.Assinatura = valor("ASSINATURA");
    a.AssMedCoord = valor("Ass_MedCoord");
    a.AssMedExam = valor("Ass_MedExam");
    a.AssProfTec = valor("Ass_ProfTec");
    const Field* imagem = Cds->FindField(QStringLiteral("IMG_ASSINATURA"));
    // Tells only that bytes are stored, not that they decode; fImagemAssinatura can still return a
    // null image for the same row.
    a.Imagem = imagem && !imagem->IsNull() && !imagem->AsBytes().isEmpty();
    return a;
}

OrigemAssinatura fOrigemAssinaturaRodape(const std::optional<FlagsAssinatura>& RespAmbiental,
                                         const std::optional<FlagsAssinatura>& PrimeiroResponsavel)
{
    // Once there is an environmental responsible, his row alone decides. If his signature is
    // refused the result is none, with no fall back to the first responsible.
    if (RespAmbiental) {
        const FlagsAssinatura& a = *RespAmbiental;
        return fSim(a.AssProfTec) && fSim(a.Assinatura) && a.Imagem ? OrigemAssinatura::RespAmbiental
                                                                     : OrigemAssinatura::Nenhuma;
    }
    if (!PrimeiroResponsavel)
        return OrigemAssinatura::Nenhuma;
    const FlagsAssinatura& p = *PrimeiroResponsavel;
    if (!fSim(p.Assinatura) || !p.Imagem)
        return OrigemAssinatura::Nenhuma;
    const bool coordenador = fSim(p.MedCoordenador) && fSim(p.AssMedCoord);
    // A coordinating doctor is kept out of the examiner's rule by an explicit no. Example: Medico
    // 0, MedCoordenador 0, AssMedCoord 1 and AssMedExam 0 fail both doctor rules, so the
    // examiner's permission does not stand in for the refused coordinator's.
    const bool examinador = fSim(p.Medico) && fNao(p.MedCoordenador) && fSim(p.AssMedExam);
    const bool tecnico = (fSim(p.EngSeguranca) || fSim(p.TecSeguranca)) && fSim(p.AssProfTec);
    return coordenador || examinador || tecnico ? OrigemAssinatura::PrimeiroResponsavel : OrigemAssinatura::Nenhuma;
}

QImage fImagemAssinatura(ClientDataSet* Cds, const QString& sCampo)
{
    QImage imagem;
    const Field* f = Cds->FindField(sCampo);
    if (f && !f->IsNull())
        imagem.loadFromData(f->AsBytes());
    return imagem;
}

void pCriaColunasAssinatura(Band* s, const QStringList& sLados, const QStringList& sNomes,
                            QHash<QString, ReportLabel*>& Rotulos)
{
    for (int l = 0; l < sLados.size(); ++l) {
        const QString& lado = sLados[l];
        // There is room for two sides: the first spans 20 to 340 and the second 379 to 699, with
        // the separator at 359 between them. A third side would be drawn over the second.
        const double x = l == 0 ? 20 : 379;
        auto* img = s->Add<ReportImage>(QStringLiteral("QRImgAssinatura") + lado, x + 70, 6, 180, 44);
        img->SetStretch(true);
        img->SetKeepAspect(true);
        img->SetCenter(true);
        s->Add<ReportShape>(QStringLiteral("QRShpAssinatura") + lado, x, 52, 320, 1)->SetShape(ShapeType::HorLine);
        // Lines are 13 apart, starting at 55 under the signature rule. Four names end at 55 + 4 *
        // 13 = 107, so the band has to be high enough for the number of names passed.
        for (int i = 0; i < sNomes.size(); ++i)
            Rotulos.insert(sNomes[i] + lado, fRotulo(s, sNomes[i] + lado, x, 55 + 13 * i, 320, 13,
                                                     fFonte(8, i == 0 ? fsBold : 0), QString(), Qt::AlignHCenter));
    }
    s->Add<ReportShape>(QStringLiteral("QRShpSeparador"), 359, 6, 1, 100)->SetShape(ShapeType::VertLine);
}

void pCarregaPrestadorCliente(ClientDataSet* CdsEmpresa, const QString& sSQLEmpresa, const QVariantMap& Parametros,
                              ClientDataSet* CdsCliente, qint64 iID_Cliente, ReportImage* LogoCapa,
                              const QList<ReportImage*>& LogosPrestador, const QList<ReportImage*>& LogosCliente,
                              QString* pEndereco, QString* pContato)
{
    // Cleared before the query, so that a map without a provider does not print the lines of the
    // one loaded before.
    pEndereco->clear();
    pContato->clear();
    DM1->pRetornaDataSetServer(CdsEmpresa, sSQLEmpresa, Parametros);
    if (!CdsEmpresa->IsEmpty()) {
        // The masks go onto the fields before the two footer lines are built from the same
        // dataset.
        pMascarasEmpresaPrograma(CdsEmpresa);
        *pEndereco = fEnderecoCabecalho(CdsEmpresa);
        *pContato = fContatoCabecalho(CdsEmpresa);
        // The cover image is loaded first and its picture copied to the page headers. When the
        // load reports failure, the headers keep the pictures they had.
        if (pLogoPrestador(fCampoCds(CdsEmpresa, "ID_PESSOA").toInt(), fTextoCds(CdsEmpresa, "Logotipop"), LogoCapa))
            for (ReportImage* i : LogosPrestador)
                i->SetPicture(LogoCapa->Picture());
    }
    DM1->pRetornaDataSetServer(CdsCliente, kSQLClientePrograma, {{QStringLiteral("ID_Cliente"), iID_Cliente}});
    // The empty list is ruled out before first() is called, which needs at least one element. That
    // first image receives the logo and then serves as the source for the others.
    if (!CdsCliente->IsEmpty() && !LogosCliente.isEmpty()
        && pLogoCliente(int(iID_Cliente), fTextoCds(CdsCliente, "Logotipop"), LogosCliente.first()))
        for (ReportImage* i : LogosCliente)
            i->SetPicture(LogosCliente.first()->Picture());
}

void pAbortaCargaPrograma(const QList<ClientDataSet*>& Dados)
{
    // After closing, fCampoCds answers null for these datasets, so no value of a partial load can
    // still be read through it.
    for (ClientDataSet* d : Dados)
        d->Close();
    MessageRequest caixa;
    caixa.plainDialog = true;
    caixa.text = kErroRelatorio;
    ShowMessage(caixa);
    // Comes last because it does not return: the message must already have been shown, and the
    // [[noreturn]] promise in the declaration depends on this call.
    Abort();
}

} // namespace vemo::packs
