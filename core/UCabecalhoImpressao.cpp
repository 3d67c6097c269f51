#include "UCabecalhoImpressao.h"

#include "UConversoes.h"
#include "UDM1.h"
#include "UFuncoes.h"

#include "core/rules/UTextos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace vemo {

namespace {

constexpr double kEspaco = 8; // between the logo and the text column
constexpr double kEntreLinhas = 2;

Qt::Alignment alinhamento(int iAlinhamento)
{
    switch (iAlinhamento) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QFont fonteItem(const ItemImpressao& item)
{
    int estilos = 0;
    if (item.Fonte_Negrito == 0)
        estilos |= fsBold;
    if (item.Fonte_Italico == 0)
        estilos |= fsItalic;
    if (item.Fonte_Sublinhado == 0)
        estilos |= fsUnderline;
    const QString nome = item.Fonte_Nome.trimmed().isEmpty() ? QStringLiteral("Arial") : item.Fonte_Nome.trimmed();
    return ReportFont(nome, item.Fonte_Tamanho > 0 ? item.Fonte_Tamanho : 10, estilos);
}

QColor corItem(const ItemImpressao& item)
{
    const QString cor = item.Fonte_Cor.trimmed();
    return cor.isEmpty() ? QColor(Qt::black) : TColorToQColor(HexToTColor(cor));
}

ReportLabel* rotulo(Band* banda, const char* nome, const ItemImpressao& item, const QRectF& caixa, const QString& texto,
                    bool quebra)
{
    auto* r = banda->Add<ReportLabel>(QLatin1String(nome), caixa.left(), caixa.top(), caixa.width(), caixa.height());
    r->SetFont(fonteItem(item));
    r->SetFontColor(corItem(item));
    r->SetAlignment(alinhamento(item.Alinhamento));
    r->SetWordWrap(quebra);
    r->SetCaption(texto);
    return r;
}

// Lines a text takes in the width.
int linhas(const QString& texto, const QFont& fonte, double largura)
{
    return std::max<int>(1, int(BreakText(texto, fonte, largura, true).size()));
}

double larguraUtil(const Band* banda, double largura)
{
    const Report* r = banda->ParentReport();
    const double pagina =
        r ? r->Page().PaperSize().width() - r->Page().margins.left() - r->Page().margins.right() : largura;
    return largura <= 0 || largura > pagina ? pagina : largura;
}

// Moves the band's controls down and grows it, leaving the top free.
void abreEspaco(Band* banda, double altura)
{
    for (ReportControl* c : banda->Controls())
        c->SetTop(c->Top() + altura);
    banda->SetHeight(banda->Height() + altura);
}

// The date and page-number line at the foot of a band's letterhead space.
void linhaInfo(Band* banda, const LayoutImpressao& layout, int iPosicao, double largura, double altura)
{
    const auto sysData = [&](const char* nome, const ItemImpressao& item, SysDataKind tipo, Qt::Alignment a,
                             const QString& texto) {
        const QFont fonte = fonteItem(item);
        const double h = TextMetrics::LineHeight(fonte);
        auto* s = banda->Add<ReportSysData>(QLatin1String(nome), 0, std::max(0.0, altura - h), largura, h);
        s->SetFont(fonte);
        s->SetFontColor(corItem(item));
        s->SetAlignment(a);
        s->SetData(tipo);
        s->SetText(texto);
    };
    if (layout.Data.Impresso() && layout.Data.Posicao == iPosicao) {
        const SysDataKind tipo = layout.Data.Formato == 1   ? SysDataKind::Date
                                 : layout.Data.Formato == 2 ? SysDataKind::Time
                                                            : SysDataKind::DateTime;
        sysData("QRSysData1", layout.Data, tipo, Qt::AlignLeft, {});
    }
    if (layout.NroPagina.Impresso() && layout.NroPagina.Posicao == iPosicao)
        sysData("QRSysDataNro_Pagina", layout.NroPagina, SysDataKind::PageNumber, Qt::AlignRight,
                layout.NroPagina.Descricao);
}

void cabecalho(Band* banda, const LayoutImpressao& layout, const EmpresaCabecalho& empresa, const QString& titulo)
{
    const double W = larguraUtil(banda, layout.Largura_Cabecalho);
    const double H = layout.Altura_Cabecalho;
    abreEspaco(banda, H);

    double x0 = 0;
    double x1 = W;
    double y0 = 0;
    const ItemImpressao& logo = layout.Logo;
    if (logo.Impresso() && !empresa.Logo.isNull() && logo.Largura > 0 && logo.Altura > 0) {
        double x = logo.Posicao_Horizontal;
        if (logo.Alinhamento == 1)
            x = (W - logo.Largura) / 2 + logo.Posicao_Horizontal;
        else if (logo.Alinhamento == 2)
            x = W - logo.Largura - logo.Posicao_Horizontal;
        auto* imagem =
            banda->Add<ReportImage>(QStringLiteral("imgLogo"), x, logo.Posicao_Vertical, logo.Largura, logo.Altura);
        imagem->SetPicture(empresa.Logo);
        imagem->SetStretch(true);
        imagem->SetKeepAspect(true);
        imagem->SetCenter(true);
        if (logo.Alinhamento == 1)
            y0 = logo.Posicao_Vertical + logo.Altura + kEntreLinhas;
        else if (x + logo.Largura / 2 < W / 2)
            x0 = std::min(W, x + logo.Largura + kEspaco);
        else
            x1 = std::max(x0, x - kEspaco);
    }

    const ItemImpressao& item = layout.Titulo;
    if (item.Impresso() && !titulo.isEmpty()) {
        const double largura = item.Largura > 0 ? item.Largura : W;
        const double altura = item.Altura > 0 ? item.Altura : TextMetrics::LineHeight(fonteItem(item));
        rotulo(banda, "QRLbTitulo", item, QRectF(item.Posicao_Horizontal, item.Posicao_Vertical, largura, altura),
               titulo, true);
    }

    const double coluna = std::max(1.0, x1 - x0);
    if (layout.Empresa.Impresso() && !empresa.Nome.isEmpty()) {
        const QFont fonte = fonteItem(layout.Empresa);
        // One line when the name fits the column, else two.
        const int n = TextMetrics::Width(fonte, empresa.Nome) > coluna ? 2 : 1;
        const double altura = n * TextMetrics::LineHeight(fonte);
        rotulo(banda, "QRLbNome_Empresa", layout.Empresa, QRectF(x0, y0, coluna, altura), empresa.Nome, true);
        y0 += altura + kEntreLinhas;
    }
    const QString endereco = fEnderecoLayout(layout, empresa);
    if (layout.Endereco.Impresso() && !endereco.isEmpty()) {
        const QFont fonte = fonteItem(layout.Endereco);
        const double altura = linhas(endereco, fonte, coluna) * TextMetrics::LineHeight(fonte);
        rotulo(banda, "QRLbEndereco_Empresa", layout.Endereco, QRectF(x0, y0, coluna, altura), endereco, true);
    }
    linhaInfo(banda, layout, 0, W, H);
}

void rodape(Band* banda, const LayoutImpressao& layout, const EmpresaCabecalho& empresa)
{
    const double W = larguraUtil(banda, layout.Largura_Rodape);
    const double H = layout.Altura_Rodape;
    abreEspaco(banda, H);
    const QString contato = fContatoLayout(layout, empresa);
    if (layout.Contato.Impresso() && !contato.isEmpty()) {
        const QFont fonte = fonteItem(layout.Contato);
        const double altura = linhas(contato, fonte, W) * TextMetrics::LineHeight(fonte);
        rotulo(banda, "QRLbContato_Empresa", layout.Contato, QRectF(0, 0, W, altura), contato, true);
    }
    linhaInfo(banda, layout, 1, W, H);
}

// The clinical forms' letterhead (EstiloCabecalho::Ficha).
constexpr double kLogoFichaLargura = 127;
constexpr double kLogoFichaAltura = 83;
constexpr double kNomeFichaLargura = 571;
const char* const kCorFicha = "6F6F6F";

// The address and contact lines of the clinical forms: Times New Roman in
// grey, or, styled, the item's own look.
ReportLabel* linhaFicha(Band* banda, const char* nome, const ItemImpressao& item, bool estilizado, double tamanho,
                        Qt::Alignment padrao, const QRectF& caixa, const QString& texto)
{
    if (estilizado)
        return rotulo(banda, nome, item, caixa, texto, true);
    auto* r = banda->Add<ReportLabel>(QLatin1String(nome), caixa.left(), caixa.top(), caixa.width(), caixa.height());
    r->SetFont(ReportFont(QStringLiteral("Times New Roman"), tamanho));
    r->SetFontColor(TColorToQColor(HexToTColor(QLatin1String(kCorFicha))));
    r->SetAlignment(padrao);
    r->SetWordWrap(true);
    r->SetCaption(texto);
    return r;
}

QFont fonteLinhaFicha(const ItemImpressao& item, bool estilizado, double tamanho)
{
    return estilizado ? fonteItem(item) : ReportFont(QStringLiteral("Times New Roman"), tamanho);
}

void cabecalhoFicha(Band* banda, const LayoutImpressao& layout, const EmpresaCabecalho& empresa, bool estilizado)
{
    const double W = larguraUtil(banda, 0);
    const double x0 = kLogoFichaLargura + kEspaco;
    const double coluna = std::max(1.0, std::min(kNomeFichaLargura, W - x0));

    QList<ReportControl*> novos;
    double fim = 0;
    if (!empresa.Logo.isNull()) {
        auto* imagem = banda->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 0, kLogoFichaLargura, kLogoFichaAltura);
        imagem->SetPicture(empresa.Logo);
        imagem->SetStretch(true);
        imagem->SetKeepAspect(true);
        imagem->SetCenter(true);
        novos << imagem;
        fim = kLogoFichaAltura;
    }
    double y = 0;
    if (!empresa.Nome.isEmpty()) {
        // Only the name takes the layout's font; it is measured on one line.
        const QFont fonte = fonteItem(layout.Empresa);
        const bool duas = TextMetrics::Width(fonte, empresa.Nome) > coluna;
        const QRectF caixa = duas ? QRectF(x0, 0, coluna, 49) : QRectF(x0, 15, coluna, 27);
        novos << rotulo(banda, "QRLbNome_Empresa", layout.Empresa, caixa, empresa.Nome, true);
        y = caixa.bottom();
    }
    const QString endereco = fEnderecoLayout(layout, empresa);
    if (!endereco.isEmpty()) {
        const QFont fonte = fonteLinhaFicha(layout.Endereco, estilizado, 10);
        const double altura = linhas(endereco, fonte, coluna) * TextMetrics::LineHeight(fonte);
        novos << linhaFicha(banda, "QRLbEndereco_Empresa", layout.Endereco, estilizado, 10, Qt::AlignLeft,
                            QRectF(x0, y, coluna, altura), endereco);
        y += altura;
    }
    const double altura = std::max(fim, y) + kEntreLinhas * 2;
    for (ReportControl* c : banda->Controls())
        if (!novos.contains(c))
            c->SetTop(c->Top() + altura);
    banda->SetHeight(banda->Height() + altura);
}

void rodapeFicha(Band* banda, const LayoutImpressao& layout, const EmpresaCabecalho& empresa, bool estilizado)
{
    const QString contato = fContatoLayout(layout, empresa);
    if (contato.isEmpty())
        return;
    const double W = larguraUtil(banda, 0);
    const QFont fonte = fonteLinhaFicha(layout.Contato, estilizado, 8);
    const double altura = linhas(contato, fonte, W) * TextMetrics::LineHeight(fonte);
    abreEspaco(banda, altura + kEntreLinhas);
    linhaFicha(banda, "QRLbContato_Empresa", layout.Contato, estilizado, 8, Qt::AlignHCenter, QRectF(0, 0, W, altura),
               contato);
}

QString texto(ClientDataSet* cds, const char* campo)
{
    const Field* f = cds->FindField(QLatin1String(campo));
    return f ? f->AsString().trimmed() : QString();
}

int inteiro(ClientDataSet* cds, const char* campo, int padrao)
{
    const Field* f = cds->FindField(QLatin1String(campo));
    return f && !f->IsNull() ? f->AsInteger() : padrao;
}

ItemImpressao item(ClientDataSet* cds)
{
    ItemImpressao i;
    i.ID_Formatacao = inteiro(cds, "ID_Formatacao", 0);
    i.Exibe = inteiro(cds, "Exibe", 1);
    i.Alinhamento = inteiro(cds, "Alinhamento", 0);
    i.Posicao_Vertical = inteiro(cds, "Posicao_Vertical", 0);
    i.Posicao_Horizontal = inteiro(cds, "Posicao_Horizontal", 0);
    i.Largura = inteiro(cds, "Largura", 0);
    i.Altura = inteiro(cds, "Altura", 0);
    i.Fonte_Nome = texto(cds, "Fonte_Nome");
    i.Fonte_Tamanho = inteiro(cds, "Fonte_Tamanho", 0);
    i.Fonte_Cor = texto(cds, "Fonte_Cor");
    i.Fonte_Negrito = inteiro(cds, "Fonte_Negrito", 1);
    i.Fonte_Italico = inteiro(cds, "Fonte_Italico", 1);
    i.Fonte_Sublinhado = inteiro(cds, "Fonte_Sublinhado", 1);
    i.Posicao = inteiro(cds, "Posicao", 0);
    i.Formato = inteiro(cds, "Formato", 0);
    const Field* descricao = cds->FindField(QStringLiteral("Dsc_Formatacao"));
    i.Descricao = descricao ? descricao->AsString() : QString(); // its blanks are part of the text
    return i;
}

} // namespace

QString fSQLLayoutImpressao(int iID_Impressao)
{
    return QStringLiteral(
               "SELECT SI.ID_Empresa, SI.ID_Impressao, SI.Descricao AS Dsc_Impressao, SI.Largura_Pagina, "
               "SI.Altura_Pagina, SI.Exibe_Cabecalho, SI.Largura_Cabecalho, SI.Altura_Cabecalho, SI.Exibe_Rodape, "
               "SI.Largura_Rodape, SI.Altura_Rodape, SI.ID_ForLogo, SI.ID_ForTitulo, SI.ID_ForEmpresa, "
               "SI.ID_ForEndereco, SI.ID_ForContato, SI.ID_ForData, SI.ID_ForNroPag, SI.Exibe_Bairro, "
               "SI.Exibe_Complemento, SI.Exibe_Cidade, SI.Exibe_UF, SI.Exibe_CEP, SI.Exibe_Fone1, SI.Exibe_Fone2, "
               "SI.Exibe_Email, SI.Exibe_Site, SF.ID_Formatacao, SF.Exibe, SF.Alinhamento, SF.Posicao_Vertical, "
               "SF.Posicao_Horizontal, SF.Largura, SF.Altura, SF.ID_Fonte, SF.Fonte_Tamanho, SF.Fonte_Cor, "
               "SF.Fonte_Negrito, SF.Fonte_Italico, SF.Fonte_Sublinhado, SF.Posicao, SF.Formato, "
               "SF.Descricao AS Dsc_Formatacao, SFT.Descricao AS Fonte_Nome "
               "FROM Vemo_Impressao SI "
               "INNER JOIN Vemo_Formatacao SF ON SF.ID_Impressao = SI.ID_Impressao "
               "LEFT JOIN Vemo_Fontes SFT ON SFT.ID_Fonte = SF.ID_Fonte "
               "WHERE SI.ID_Empresa = 1 AND SI.ID_Impressao = %1 ORDER BY SF.ID_Formatacao")
        .arg(iID_Impressao);
}

LayoutImpressao fLeLayoutImpressao(ClientDataSet* Cds)
{
    LayoutImpressao l;
    if (!Cds->Active() || Cds->IsEmpty())
        return l;
    Cds->First();
    l.Existe = true;
    l.ID_Empresa = inteiro(Cds, "ID_Empresa", 0);
    l.ID_Impressao = inteiro(Cds, "ID_Impressao", 0);
    l.Descricao = texto(Cds, "Dsc_Impressao");
    l.Largura_Pagina = inteiro(Cds, "Largura_Pagina", 0);
    l.Altura_Pagina = inteiro(Cds, "Altura_Pagina", 0);
    l.Exibe_Cabecalho = inteiro(Cds, "Exibe_Cabecalho", 1);
    l.Largura_Cabecalho = inteiro(Cds, "Largura_Cabecalho", 0);
    l.Altura_Cabecalho = inteiro(Cds, "Altura_Cabecalho", 0);
    l.Exibe_Rodape = inteiro(Cds, "Exibe_Rodape", 1);
    l.Largura_Rodape = inteiro(Cds, "Largura_Rodape", 0);
    l.Altura_Rodape = inteiro(Cds, "Altura_Rodape", 0);
    l.Exibe_Bairro = inteiro(Cds, "Exibe_Bairro", 0);
    l.Exibe_Complemento = inteiro(Cds, "Exibe_Complemento", 0);
    l.Exibe_Cidade = inteiro(Cds, "Exibe_Cidade", 0);
    l.Exibe_UF = inteiro(Cds, "Exibe_UF", 0);
    l.Exibe_CEP = inteiro(Cds, "Exibe_CEP", 0);
    l.Exibe_Fone1 = inteiro(Cds, "Exibe_Fone1", 1);
    l.Exibe_Fone2 = inteiro(Cds, "Exibe_Fone2", 1);
    l.Exibe_Email = inteiro(Cds, "Exibe_Email", 1);
    l.Exibe_Site = inteiro(Cds, "Exibe_Site", 1);

    // The layout row names the item of each role.
    const struct {
        const char* coluna;
        ItemImpressao LayoutImpressao::*item;
    } papeis[] = {
        {"ID_ForLogo", &LayoutImpressao::Logo},        {"ID_ForTitulo", &LayoutImpressao::Titulo},
        {"ID_ForEmpresa", &LayoutImpressao::Empresa},  {"ID_ForEndereco", &LayoutImpressao::Endereco},
        {"ID_ForContato", &LayoutImpressao::Contato},  {"ID_ForData", &LayoutImpressao::Data},
        {"ID_ForNroPag", &LayoutImpressao::NroPagina},
    };
    for (Cds->First(); !Cds->Eof(); Cds->Next()) {
        const ItemImpressao lido = item(Cds);
        for (const auto& p : papeis)
            if (inteiro(Cds, p.coluna, -1) == lido.ID_Formatacao)
                l.*(p.item) = lido;
    }
    Cds->First();
    return l;
}

QString fSQLEmpresaCabecalho(int iID_Empresa)
{
    return QStringLiteral(
               "SELECT E.ID_Pessoa, E.Nome, E.Tipo_End, E.Endereco, E.End_Nro, E.Complemento, E.Bairro, "
               "M.Nome AS Municipio, E.UF, E.Cep, E.Fone1, E.Fone2, E.Email, E.Site, "
               "(CASE WHEN E.Empresa = 1 THEN ECFG.Logotipop WHEN E.Parceiro = 1 THEN CA.Logotipop END) AS Logotipop "
               "FROM Pessoas E "
               "LEFT JOIN Emp_Cfg ECFG ON ECFG.ID_Empresa = E.ID_Pessoa "
               "LEFT JOIN Cli_AD CA ON E.Parceiro = 1 AND CA.ID_Cliente = E.ID_Pessoa "
               "LEFT JOIN Municipios M ON M.Cod_Municipio = E.Cod_Municipio "
               "WHERE E.ID_Pessoa = %1")
        .arg(iID_Empresa);
}

EmpresaCabecalho fLeEmpresaCabecalho(ClientDataSet* Cds)
{
    EmpresaCabecalho e;
    if (!Cds->Active() || Cds->IsEmpty())
        return e;
    Cds->First();
    e.ID_Pessoa = inteiro(Cds, "ID_Pessoa", 0);
    e.Nome = texto(Cds, "Nome");
    e.Tipo_End = texto(Cds, "Tipo_End");
    e.Endereco = texto(Cds, "Endereco");
    e.End_Nro = texto(Cds, "End_Nro");
    e.Complemento = texto(Cds, "Complemento");
    e.Bairro = texto(Cds, "Bairro");
    e.Municipio = texto(Cds, "Municipio");
    e.UF = texto(Cds, "UF");
    e.Cep = texto(Cds, "Cep");
    e.Fone1 = texto(Cds, "Fone1");
    e.Fone2 = texto(Cds, "Fone2");
    e.Email = texto(Cds, "Email");
    e.Site = texto(Cds, "Site");
    e.Logotipop = texto(Cds, "Logotipop");
    return e;
}

QString fEnderecoLayout(const LayoutImpressao& Layout, const EmpresaCabecalho& Empresa)
{
    const auto se = [](int flag, const QString& valor) { return flag == 0 ? valor : QString(); };
    const QString cep =
        Empresa.Cep.isEmpty() ? QString() : EditMask::formatMaskText(QStringLiteral("99999-999;0; "), Empresa.Cep);
    return fEnderecoTexto(Empresa.Tipo_End, Empresa.Endereco, Empresa.End_Nro,
                          se(Layout.Exibe_Complemento, Empresa.Complemento), se(Layout.Exibe_Bairro, Empresa.Bairro),
                          se(Layout.Exibe_Cidade, Empresa.Municipio), se(Layout.Exibe_UF, Empresa.UF),
                          se(Layout.Exibe_CEP, cep));
}

QString fContatoLayout(const LayoutImpressao& Layout, const EmpresaCabecalho& Empresa)
{
    const auto fone = [](int flag, const QString& numero) {
        return flag == 1 && !numero.isEmpty() ? EditMask::formatMaskText(fMaskTelefone(numero), numero) : QString();
    };
    return fContatoTexto(fone(Layout.Exibe_Fone1, Empresa.Fone1), fone(Layout.Exibe_Fone2, Empresa.Fone2),
                         Layout.Exibe_Email == 1 ? Empresa.Email : QString(),
                         Layout.Exibe_Site == 1 ? Empresa.Site : QString());
}

bool pDesenhaCabecalhoRodape(Band* Cabecalho, Band* Rodape, const LayoutImpressao& Layout,
                             const EmpresaCabecalho& Empresa, const QString& sTitulo, EstiloCabecalho Estilo)
{
    if (!Layout.Existe)
        return false;
    if (Estilo == EstiloCabecalho::Ficha || Estilo == EstiloCabecalho::FichaEstilizada) {
        const bool estilizado = Estilo == EstiloCabecalho::FichaEstilizada;
        if (Cabecalho)
            cabecalhoFicha(Cabecalho, Layout, Empresa, estilizado);
        if (Rodape)
            rodapeFicha(Rodape, Layout, Empresa, estilizado);
        return true;
    }
    if (Cabecalho && Layout.Exibe_Cabecalho == 0 && Layout.Altura_Cabecalho > 0)
        cabecalho(Cabecalho, Layout, Empresa, sTitulo);
    if (Rodape && Layout.Exibe_Rodape == 0 && Layout.Altura_Rodape > 0)
        rodape(Rodape, Layout, Empresa);
    return true;
}

bool pDesenhaCabecalhoRodape(Report& Relatorio, const LayoutImpressao& Layout, const EmpresaCabecalho& Empresa,
                             const QString& sTitulo, EstiloCabecalho Estilo)
{
    if (!Layout.Existe)
        return false;
    Band* cabecalho = Relatorio.PageHeaderBand();
    if (!cabecalho && Layout.Exibe_Cabecalho == 0)
        cabecalho = Relatorio.AddBand(BandType::PageHeader, QStringLiteral("QRBandCabecalho"), 0);
    Band* rodape = Relatorio.PageFooterBand();
    if (!rodape && Layout.Exibe_Rodape == 0)
        rodape = Relatorio.AddBand(BandType::PageFooter, QStringLiteral("QRBandRodape"), 0);
    return pDesenhaCabecalhoRodape(cabecalho, rodape, Layout, Empresa, sTitulo, Estilo);
}

FonteCabecalho fFonteCabecalhoPrograma()
{
    FonteCabecalho f;
    f.Consulta = [](ClientDataSet* cds, const QString& sql) { pRetornaDataSetServer(cds, sql); };
    f.Imagem = [](const QString& pasta, const QString& arquivo, QImage& imagem) {
        return fExcDownLoadJpgServerQR(pasta, arquivo, imagem);
    };
    return f;
}

void pCarregaCabecalho(const FonteCabecalho& Fonte, int iID_Impressao, int iID_Empresa, LayoutImpressao& Layout,
                       EmpresaCabecalho& Empresa)
{
    ClientDataSet cds;
    Fonte.Consulta(&cds, fSQLLayoutImpressao(iID_Impressao));
    Layout = fLeLayoutImpressao(&cds);
    cds.Close();
    Fonte.Consulta(&cds, fSQLEmpresaCabecalho(iID_Empresa));
    Empresa = fLeEmpresaCabecalho(&cds);
    cds.Close();
    if (Layout.Existe && Layout.Logo.Impresso())
        Empresa.Logo = fLogoEmpresa(Fonte, iID_Empresa, Empresa.Logotipop);
}

QImage fLogoEmpresa(const FonteCabecalho& Fonte, int iID_Empresa, const QString& sLogotipop)
{
    QImage logo;
    if (sLogotipop.trimmed() != QLatin1String("0") || !Fonte.Imagem
        || !Fonte.Imagem(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo%1.jpg").arg(iID_Empresa), logo))
        return QImage();
    return logo;
}

QImage fLogoEmpresaLogada()
{
    const ClientDataSet* e = DM1->CdsEmpConn;
    const Field* id = e->Active() ? e->FindField(QStringLiteral("ID_Empresa")) : nullptr;
    const Field* flag = e->Active() ? e->FindField(QStringLiteral("Logotipop")) : nullptr;
    if (!id || !flag)
        return QImage();
    return fLogoEmpresa(fFonteCabecalhoPrograma(), id->AsInteger(), flag->AsString());
}

bool pCabecalhoRodapeEmpresa(Report& Relatorio, int iID_Impressao, const QString& sTitulo)
{
    const int empresa = DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
    LayoutImpressao layout;
    EmpresaCabecalho dados;
    pCarregaCabecalho(fFonteCabecalhoPrograma(), iID_Impressao, empresa, layout, dados);
    return pDesenhaCabecalhoRodape(Relatorio, layout, dados, sTitulo);
}

} // namespace vemo
