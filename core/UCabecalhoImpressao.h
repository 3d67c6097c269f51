#pragma once
// The printed page head and foot of the documents, as the print layouts say
// (tables Vemo_Impressao, Vemo_Formatacao and Vemo_Fontes; layouts of
// company 1, numbered 1, 2, 3).
//
// A layout has a header band (shown or not, width and height), a footer band
// (the same), the address and contact parts to print, and seven items, each
// a row of Vemo_Formatacao that the layout row names: logo (ID_ForLogo),
// report title, company name, address, contact, date and time, page number.
// An item prints when its Exibe is 0, in its font (Vemo_Fontes.Descricao),
// size in points, colour RRGGBB, bold / italic / underline when the flag is
// 0, and alignment 0 left, 1 centre, 2 right.
//
// Where each item goes (report pixels, from the band's top left; W and H
// the band's width and height from the layout, a width of 0 or wider than
// the page's printable width meaning that width):
//
//   header (Exibe_Cabecalho 0)
//     logo     Largura x Altura at Posicao_Vertical; across, Posicao_Horizontal
//              from the edge its alignment names (centred: from the centre);
//              printed only when the company has a logo
//     title    its box (Posicao_Horizontal, Posicao_Vertical, Largura or W,
//              Altura or one line), text aligned in it
//     name     at the top of the text column: the header's width beside the
//              logo (right of a logo in the left half, left of one in the
//              right half, under a centred one); two lines when one is too
//              narrow for it
//     address  under the name, wrapped in the text column
//   footer (Exibe_Rodape 0)
//     contact  at the top, wrapped over W
//   the last line of each band: date and time on the left, page number on
//   the right, each in the band its Posicao names (0 header, 1 footer).
//
// Address: "Tipo_End Endereco, Nº End_Nro - Complemento - Bairro -
// Municipio/UF - CEP: 99999-999" without the parts whose Exibe_ flag is not
// 0; contact: "Tel.: Fone1 - Fone2 - E-mail: ... - Site: ..." with the parts
// whose Exibe_ flag is 1. Page number: Descricao of the item, then the
// number. Date: dd/MM/yyyy HH:mm:ss, the date alone or the time alone
// (Formato 0, 1, 2).
//
// The controls carry the documents' names: imgLogo, QRLbTitulo,
// QRLbNome_Empresa, QRLbEndereco_Empresa, QRLbContato_Empresa, QRSysData1,
// QRSysDataNro_Pagina.
//
// Reports reach the tables through a FonteCabecalho: the SQL reader and the
// file store of the main program (fFonteCabecalhoPrograma, over TDM1) or of
// a package (its own data module, packages/support UQR_Documento.h).

#include <QImage>
#include <QString>

#include <functional>

namespace vemo {

class Band;
class ClientDataSet;
class Report;

// A row of Vemo_Formatacao with its font's name.
struct ItemImpressao {
    int ID_Formatacao = 0;
    int Exibe = 1; // 0: printed
    int Alinhamento = 0;
    double Posicao_Vertical = 0;
    double Posicao_Horizontal = 0;
    double Largura = 0;
    double Altura = 0;
    QString Fonte_Nome;       // empty: Arial
    double Fonte_Tamanho = 0; // 0: 10 points
    QString Fonte_Cor;        // RRGGBB; empty: black
    int Fonte_Negrito = 1;
    int Fonte_Italico = 1;
    int Fonte_Sublinhado = 1;
    int Posicao = 0;   // date, page number: 0 header, 1 footer
    int Formato = 0;   // date: 0 date and time, 1 date, 2 time
    QString Descricao; // page number: the text before it

    bool Impresso() const { return Exibe == 0; }
};

// A row of Vemo_Impressao with its seven items.
struct LayoutImpressao {
    bool Existe = false; // false: the layout was not found; nothing prints
    int ID_Empresa = 0;
    int ID_Impressao = 0;
    QString Descricao;
    double Largura_Pagina = 0;
    double Altura_Pagina = 0;
    int Exibe_Cabecalho = 1; // 0: shown
    double Largura_Cabecalho = 0;
    double Altura_Cabecalho = 0;
    int Exibe_Rodape = 1; // 0: shown
    double Largura_Rodape = 0;
    double Altura_Rodape = 0;
    // Address parts: 0 printed.
    int Exibe_Bairro = 0;
    int Exibe_Complemento = 0;
    int Exibe_Cidade = 0;
    int Exibe_UF = 0;
    int Exibe_CEP = 0;
    // Contact parts: 1 printed.
    int Exibe_Fone1 = 1;
    int Exibe_Fone2 = 1;
    int Exibe_Email = 1;
    int Exibe_Site = 1;

    ItemImpressao Logo;
    ItemImpressao Titulo;
    ItemImpressao Empresa;
    ItemImpressao Endereco;
    ItemImpressao Contato;
    ItemImpressao Data;
    ItemImpressao NroPagina;
};

// The company the letterhead presents.
struct EmpresaCabecalho {
    int ID_Pessoa = 0;
    QString Nome;
    QString Tipo_End;
    QString Endereco;
    QString End_Nro;
    QString Complemento;
    QString Bairro;
    QString Municipio;
    QString UF;
    QString Cep; // digits
    QString Fone1;
    QString Fone2;
    QString Email;
    QString Site;
    QString Logotipop; // "0": a logo is stored
    QImage Logo;
};

// The statement of layout iID_Impressao of company 1: one row per item, the
// layout's columns on every row (its Descricao as Dsc_Impressao), then the
// item's (its Descricao as Dsc_Formatacao) and the font's name (Fonte_Nome).
QString fSQLLayoutImpressao(int iID_Impressao);
// The layout in the rows of that statement; Existe is false without rows.
LayoutImpressao fLeLayoutImpressao(ClientDataSet* Cds);

// The statement of company iID_Empresa's letterhead data (the municipality's
// name as Municipio, the logo flag of a provider company's settings or of a
// partner's client data as Logotipop).
QString fSQLEmpresaCabecalho(int iID_Empresa);
EmpresaCabecalho fLeEmpresaCabecalho(ClientDataSet* Cds);

// The address and contact lines the layout prints for the company.
QString fEnderecoLayout(const LayoutImpressao& Layout, const EmpresaCabecalho& Empresa);
QString fContatoLayout(const LayoutImpressao& Layout, const EmpresaCabecalho& Empresa);

// How the letterhead is drawn.
enum class EstiloCabecalho {
    // Every item where the layout places it, in the layout's fonts.
    Layout,
    // The clinical forms' letterhead: the logo 127 x 83 at the left, the
    // company name beside it in a column 571 wide in the layout's font (49
    // high on two lines when it does not hold on one, else 27 high at top
    // 15), the address under it and the contact line at the top of the
    // footer in Times New Roman 10 and 8, grey ($6F6F6F); no title, date or
    // page number (the forms print their own).
    Ficha,
    // The clinical forms' letterhead with the layout's style on the name,
    // the address and the contact line alike (the certificate's): each
    // takes its item's font, size, colour, bold / italic / underline and
    // alignment.
    FichaEstilizada,
};

// Adds the layout's header items to the top of the header band and its
// footer items to the top of the footer band (either may be null), the
// band's own controls moving down to make room; the bands grow by the
// layout's heights (Ficha: by what the letterhead takes). Returns false,
// adding nothing, when the layout does not exist. Run once per report,
// before its pages are laid out (a package may run it in its first pass).
bool pDesenhaCabecalhoRodape(Band* Cabecalho, Band* Rodape, const LayoutImpressao& Layout,
                             const EmpresaCabecalho& Empresa, const QString& sTitulo,
                             EstiloCabecalho Estilo = EstiloCabecalho::Layout);
// The same on the report's page header and page footer, created when the
// report has none.
bool pDesenhaCabecalhoRodape(Report& Relatorio, const LayoutImpressao& Layout, const EmpresaCabecalho& Empresa,
                             const QString& sTitulo, EstiloCabecalho Estilo = EstiloCabecalho::Layout);

// Where a report reads the tables and the logo from.
struct FonteCabecalho {
    // Fills the dataset with the statement's rows (pRetornaDataSetServer).
    std::function<void(ClientDataSet*, const QString&)> Consulta;
    // Loads a JPEG of the file store; false when it could not.
    std::function<bool(const QString& sPasta, const QString& sArquivo, QImage&)> Imagem;
};

// The main program's: TDM1's connection and file store.
FonteCabecalho fFonteCabecalhoPrograma();

// Reads layout iID_Impressao and company iID_Empresa, with the logo
// "LogoTipo" + id + ".jpg" of "Documentos\IMG" when the company's flag is
// "0" and the layout prints a logo.
void pCarregaCabecalho(const FonteCabecalho& Fonte, int iID_Impressao, int iID_Empresa, LayoutImpressao& Layout,
                       EmpresaCabecalho& Empresa);

// Company iID_Empresa's logo, "LogoTipo" + id + ".jpg" of "Documentos\IMG",
// when its flag sLogotipop is "0"; else, or when the file cannot be read, a
// null image.
QImage fLogoEmpresa(const FonteCabecalho& Fonte, int iID_Empresa, const QString& sLogotipop);
// The logged company's logo (TDM1::CdsEmpConn: ID_Empresa, Logotipop) from
// the main program's file store.
QImage fLogoEmpresaLogada();

// What a report of the main program calls while it is built: layout
// iID_Impressao with the logged company (TDM1::CdsEmpConn).
bool pCabecalhoRodapeEmpresa(Report& Relatorio, int iID_Impressao, const QString& sTitulo);

} // namespace vemo
