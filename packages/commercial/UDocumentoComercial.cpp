/*
 * Shared building blocks for the printed documents of a service order: the report itself, its item
 * query, the client, site and letterhead blocks, and sending the result by e-mail. Each block
 * comes as a pair: an fCria function places the labels on a band and returns them in a struct, and
 * the matching pPreenche function later writes the current dataset row into that struct. The
 * query's column aliases are the field names the fill functions read, so the two must change
 * together.
 */
#include "UDocumentoComercial.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "packages/support/VOSystem.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>

namespace vemo::packs {

namespace {

const QColor kCinzaTimbre(0x6F, 0x6F, 0x6F);

} // namespace

Report* fNovoRelatorioComercial(TQRFrm_Documento* Form, const QString& sTitulo, ClientDataSet* Cds)
{
    Form->SetCaption(sTitulo);
    Report* r = fNovoRelatorioFicha(Form, sTitulo, Cds);
    r->PreviewOptions().maximized = true;
    // The handler keeps a plain pointer to the form, so the form has to outlive any printing of
    // this report.
    r->OnApplyPrinterSettings = [Form](ReportBase& rep, QPrinter&, bool& c) { Form->QuickRep1ApplyPrinterSettings(rep, c); };
    return r;
}

QString fSQLItensOS(const QString& sColunas, const QString& sJuncoes, const QString& sOrdem)
{
    // The three arguments are pasted in as SQL text; only the company and the order are bound
    // parameters, left for the caller to set. sColunas and sOrdem cannot be empty, since a comma
    // precedes one and ORDER BY the other, while sJuncoes can. Site columns repeat the client's
    // names with an S in front, which pPreencheLocal relies on. The inner join on Produtos drops
    // an order without items, despite the left join on OS_Itens. An item that matches no client
    // order line stays, with a null Nro_PedCliente.
    return QStringLiteral(
               "SELECT OS.ID_OS, OS.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ, C.Fantasia, C.Tipo_End,"
               " C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, M.Nome AS Municipio, C.Cep, C.UF,"
               " OS.ID_Local, CLS.Descricao AS Nome_Local, CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End,"
               " CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro, CLSA.Complemento AS SComplemento,"
               " CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio, MS.Nome AS SMunicipio, CLSA.Cep AS SCep,"
               " CLSA.UF AS SUF, OSI.ID_Pedido AS ID_PedidoOrig, P.Nro_PedCliente, OS.ID_Pedido, OSI.Qtde, OSI.ID_Produto,"
               " S.Descricao AS SERVICO, ")
           + sColunas
           + QStringLiteral(
               " FROM OS INNER JOIN Pessoas C ON C.ID_Pessoa = OS.ID_Cliente"
               " LEFT JOIN OS_Itens OSI ON OSI.ID_Empresa = OS.ID_Empresa AND OSI.ID_OS = OS.ID_OS"
               " INNER JOIN Produtos S ON S.ID_Produto = OSI.ID_Produto"
               " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
               " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = OS.ID_Local"
               " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = CLS.ID_Lotacao"
               " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
               " LEFT JOIN (SELECT PE.ID_Empresa, PE.ID_Pedido, PE.Nro_PedCliente, PEI.ID_Item, PEI.ID_Produto"
               " FROM Pedidos PE INNER JOIN Ped_Itens PEI ON PE.ID_Empresa = PEI.ID_Empresa"
               " AND PE.ID_Pedido = PEI.ID_Pedido) P"
               " ON OSI.ID_Empresa = P.ID_Empresa AND OSI.ID_Pedido = P.ID_Pedido AND OSI.ID_ItemPedido = P.ID_Item"
               " AND OSI.ID_Produto = P.ID_Produto ")
           + sJuncoes + QStringLiteral(" WHERE OS.ID_Empresa = :ID_Empresa AND OS.ID_OS = :ID_OS ORDER BY ") + sOrdem;
}

void pExigeItensOS(ClientDataSet* Cds)
{
    // An unknown order and an order without items both give zero rows in fSQLItensOS, so one
    // message covers both.
    if (Cds->IsEmpty())
        throw Exception(QStringLiteral("A ordem de serviço não foi encontrada ou não tem itens."));
}

QFont fFonteDocumento(double dPontos, bool bNegrito)
{
    return ReportFont(QStringLiteral("Arial"), dPontos, bNegrito ? fsBold : 0);
}

ReportLabel* fRotulo(Band* Banda, const QString& sNome, double x, double y, double w, const QString& sTexto,
                     const QFont& Fonte, Qt::Alignment Alinhamento)
{
    // The height is fixed at 16; callers that need wrapped text raise it on the returned label.
    auto* l = Banda->Add<ReportLabel>(sNome, x, y, w, 16);
    l->SetFont(Fonte);
    l->SetCaption(sTexto);
    l->SetAlignment(Alinhamento);
    return l;
}

ReportShape* fCaixa(Band* Banda, const QString& sNome, double x, double y, double w, double h)
{
    auto* s = Banda->Add<ReportShape>(sNome, x, y, w, h);
    s->SetShape(ShapeType::Rectangle);
    return s;
}

ReportShape* fLinha(Band* Banda, double x, double y, double w)
{
    auto* s = Banda->Add<ReportShape>(QString(), x, y, w, 1);
    s->SetShape(ShapeType::HorLine);
    return s;
}

RotulosLocal fCriaLocal(Band* Banda, double y, const QString& sSufixo)
{
    const QFont cap = fFonteDocumento(8, true);
    const QFont val = fFonteDocumento(8);
    // Places a caption and, right after it, an empty value label; w is the width of the value
    // alone. For the CNPJ, 450 + 36 puts the value at 486, and its width of 232 ends at 718, the
    // same right edge as the other rows. Only value labels are named, and the suffix keeps those
    // names distinct when a report holds more than one site block.
    const auto par = [&](const char* sCaption, const char* sNome, double x, double yy, double wCap, double w) {
        fRotulo(Banda, QString(), x, yy, wCap, QString::fromUtf8(sCaption), cap);
        return fRotulo(Banda, QString::fromLatin1(sNome) + sSufixo, x + wCap, yy, w, {}, val);
    };
    RotulosLocal r;
    fRotulo(Banda, QString(), 0, y, 300, QStringLiteral("Local da Prestação do Serviço"), fFonteDocumento(9, true));
    r.Nome = par("Nome:", "QRLbNome_Local", 0, y + 18, 40, 400);
    r.Cnpj = par("CNPJ:", "QRLbCNPJLocal", 450, y + 18, 36, 232);
    r.Fantasia = par("Fantasia:", "QRLbFantasiaLocal", 0, y + 36, 52, 388);
    r.Endereco = par("Endereço:", "QRLbEndereco", 0, y + 54, 56, 330);
    r.Numero = par("Número:", "QRLbNumero", 390, y + 54, 48, 60);
    r.Complemento = par("Complemento:", "QRLbComplemento", 500, y + 54, 76, 142);
    r.Bairro = par("Bairro:", "QRLbBairro", 0, y + 72, 40, 230);
    r.Cidade = par("Cidade:", "QRLbCidade", 280, y + 72, 44, 200);
    r.UF = par("UF:", "QRLbUF", 530, y + 72, 22, 30);
    r.CEP = par("CEP:", "QRLbCEP", 590, y + 72, 30, 98);
    return r;
}

// Positions are offsets from y. The site block starts at y + 60 and its last row ends at y + 148,
// so the contact row at y + 156 and the closing line at y + 178 must shift if that block grows.
// The CNPJ caption is named and returned as well, so a caller can reach it later.
RotulosCliente fCriaCliente(Band* Banda, double y, const QString& sNomeCapCnpj)
{
    const QFont cap = fFonteDocumento(8, true);
    const QFont val = fFonteDocumento(8);
    RotulosCliente r;
    fRotulo(Banda, QString(), 0, y, 300, QStringLiteral("Cliente"), fFonteDocumento(9, true));
    fRotulo(Banda, QString(), 0, y + 18, 40, QStringLiteral("Nome:"), cap);
    r.Nome = fRotulo(Banda, QStringLiteral("QRLbNome_Cliente"), 40, y + 18, 400, {}, val);
    r.CapCnpj = fRotulo(Banda, sNomeCapCnpj, 450, y + 18, 44, QStringLiteral("CNPJ:"), cap);
    r.Cnpj = fRotulo(Banda, QStringLiteral("QRLbCnpj"), 494, y + 18, 224, {}, val);
    fRotulo(Banda, QString(), 0, y + 36, 52, QStringLiteral("Fantasia:"), cap);
    r.Fantasia = fRotulo(Banda, QStringLiteral("QRLbFantasia"), 52, y + 36, 388, {}, val);
    r.Local = fCriaLocal(Banda, y + 60);
    fRotulo(Banda, QString(), 0, y + 156, 48, QStringLiteral("Contato:"), cap);
    r.Contato = fRotulo(Banda, QStringLiteral("QRLbContato"), 48, y + 156, 250, {}, val);
    fRotulo(Banda, QString(), 300, y + 156, 44, QStringLiteral("E-mail:"), cap);
    r.Email = fRotulo(Banda, QStringLiteral("QRLbEmail"), 344, y + 156, 220, {}, val);
    fRotulo(Banda, QString(), 570, y + 156, 54, QStringLiteral("Telefone:"), cap);
    r.Telefone = fRotulo(Banda, QStringLiteral("QRLbTelefone"), 624, y + 156, 94, {}, val);
    fLinha(Banda, 0, y + 178, 718);
    return r;
}

// The phone and both client masks come from the caller, not from the row. Nome_Contato and
// EMAILCONTATO are not among the fixed columns of fSQLItensOS, so a caller using that query
// supplies them through sColunas.
void pPreencheCliente(const RotulosCliente& R, ClientDataSet* Cds, const QString& sMascaraCliente,
                      const QString& sFone, const QString& sMascaraFone)
{
    R.Nome->SetCaption(fValorFicha(Cds, QStringLiteral("Nome_Cliente")));
    R.Cnpj->SetCaption(fMascaraFicha(fValorFicha(Cds, QStringLiteral("CNPJ")), sMascaraCliente));
    R.Fantasia->SetCaption(fValorFicha(Cds, QStringLiteral("Fantasia")));
    pPreencheLocal(R.Local, Cds, sMascaraCliente);
    R.Contato->SetCaption(fValorFicha(Cds, QStringLiteral("Nome_Contato")));
    R.Email->SetCaption(fValorFicha(Cds, QStringLiteral("EMAILCONTATO")));
    R.Telefone->SetCaption(fMascaraFicha(sFone, sMascaraFone));
}

void pPreencheLocal(const RotulosLocal& R, ClientDataSet* Cds, const QString& sMascaraCliente)
{
    // An empty or zero ID_Local converts to 0 and means the service is done at the client's own
    // address. With 0, v("Bairro") reads Bairro; with 12 it reads SBairro.
    const bool sede = fValorFicha(Cds, QStringLiteral("ID_Local")).toInt() < 1;
    const QString p = sede ? QString() : QStringLiteral("S");
    const auto v = [&](const char* campo) { return fValorFicha(Cds, p + QString::fromLatin1(campo)); };
    R.Nome->SetCaption(fValorFicha(Cds, sede ? QStringLiteral("Nome_Cliente") : QStringLiteral("Nome_Local")));
    // The caller's mask applies only to the client's own document; a site's number takes the CNPJ
    // mask. The trade name below is the client's in both cases.
    R.Cnpj->SetCaption(sede ? fMascaraFicha(fValorFicha(Cds, QStringLiteral("CNPJ")), sMascaraCliente)
                            : fMascaraFicha(fValorFicha(Cds, QStringLiteral("SCNPJ")), kMascaraCNPJ));
    R.Fantasia->SetCaption(fValorFicha(Cds, QStringLiteral("Fantasia")));
    R.Endereco->SetCaption((v("Tipo_End") + u' ' + v("Endereco")).trimmed());
    R.Numero->SetCaption(v("End_Nro"));
    R.Complemento->SetCaption(v("Complemento"));
    R.Bairro->SetCaption(v("Bairro"));
    R.Cidade->SetCaption(v("Municipio"));
    R.UF->SetCaption(v("UF"));
    R.CEP->SetCaption(fMascaraFicha(v("Cep"), kMascaraCEP));
}

// x, w and the suffix let several letterheads share the same bands under distinct names. The texts
// start at x + 140, 13 past the logo, so w has to be well above 140.
Timbre fCriaTimbre(Band* Cabecalho, Band* Rodape, double x, double w, const QString& sSufixo)
{
    Timbre t;
    t.Logo = Cabecalho->Add<ReportImage>(QStringLiteral("imgLogo") + sSufixo, x, 0, 127, 83);
    t.Logo->SetStretch(true);
    t.Logo->SetKeepAspect(true);
    QFont nome = ReportFont(QStringLiteral("Times New Roman"), 16);
    t.Nome = fRotulo(Cabecalho, QStringLiteral("QRLbNome_Empresa") + sSufixo, x + 140, 15, w - 140, {}, nome);
    t.Nome->SetFontColor(kCinzaTimbre);
    t.Nome->SetWordWrap(true);
    t.Nome->SetHeight(27);
    t.Endereco = fRotulo(Cabecalho, QStringLiteral("QRLbEndereco_Empresa") + sSufixo, x + 140, 50, w - 140, {},
                         ReportFont(QStringLiteral("Times New Roman"), 10));
    t.Endereco->SetFontColor(kCinzaTimbre);
    t.Endereco->SetWordWrap(true);
    t.Endereco->SetHeight(32);
    t.Contato = fRotulo(Rodape, QStringLiteral("QRLbContato_Empresa") + sSufixo, x, 2, w, {},
                        ReportFont(QStringLiteral("Times New Roman"), 8), Qt::AlignHCenter);
    t.Contato->SetFontColor(kCinzaTimbre);
    return t;
}

void pPreencheTimbre(const Timbre& T, int iID_Empresa, ClientDataSet* CdsEmpresa)
{
    const QString nome = fValorFicha(CdsEmpresa, QStringLiteral("NOME_EMPRESA"));
    // A name wider than its label gets room for two lines: top 0 and height 49 end just above the
    // address at 50. With w = 718 the label is 578 wide, so a name measuring 600 takes this form.
    // Both cases set top and height, so refilling the same letterhead with a shorter name restores
    // the single line.
    const bool duasLinhas = TextMetrics::Width(T.Nome->Font(), nome) > T.Nome->Width();
    T.Nome->SetTop(duasLinhas ? 0 : 15);
    T.Nome->SetHeight(duasLinhas ? 49 : 27);
    T.Nome->SetCaption(nome);
    T.Endereco->SetCaption(fEnderecoCompleto(CdsEmpresa, QString()));
    T.Contato->SetCaption(fContatoCompleto(CdsEmpresa, QString()));
    pLogoPrestador(iID_Empresa, fValorFicha(CdsEmpresa, QStringLiteral("Logotipop")), T.Logo);
}

// fEnvia returns an error text, and an empty one means the message was sent. Failures are
// collected in falha so that the message boxes open after the inner block has restored the cursor
// and closed the file.
void pEnviaDocumentoEmail(Report& Relatorio, const QString& sArquivo, const std::function<bool()>& bCarregou,
                          const std::function<QString(const QString& sNome, const QByteArray& Pdf)>& fEnvia)
{
    QString falha;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // TMP is appended directly, so gsAppPath has to end with a separator.
        const QString pasta = gsAppPath + QStringLiteral("TMP");
        QDir().mkpath(pasta);
        const QString caminho = pasta + QDir::separator() + sArquivo;
        ExportPDF(Relatorio, caminho);
        // Asked after the export, so it can answer for data loaded while the report was being
        // produced. On false the function ends without any message and nothing is sent, though the
        // guard still restores the cursor.
        if (!bCarregou())
            return;
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            falha = QStringLiteral("Não foi possível ler o arquivo %1 gerado para o e-mail. Verifique a pasta TMP do "
                                   "programa e tente outra vez.")
                        .arg(QDir::toNativeSeparators(caminho));
        else
            falha = fEnvia(sArquivo, f.readAll());
    }
    // The success message follows without an else, so this relies on MsgBoxAbort() not returning.
    if (!falha.isEmpty())
        MsgBoxAbort(falha);
    MsgBox(QStringLiteral("E-mail enviado com sucesso!"));
}

} // namespace vemo::packs
