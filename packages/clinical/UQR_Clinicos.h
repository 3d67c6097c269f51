#pragma once
// What the medical notes and the prescription of one attendance print the
// same way: the block of the company or work site the employee was attended
// for and the block of the employee, laid out in the form's group band and
// filled from the attendance's row (the column names of the forms' queries:
// the client's columns, the site's with the prefix S, the employee's), and
// the frame of their report.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
} // namespace vemo

namespace vemo::packs {

// The first iCampos fields of the form's parameter string as whole numbers
// (fParametrosInteiros); raises Exception when one is missing or is no
// number, before anything is asked of the server.
QList<qint64> fParametrosForm(const QString& sParametros, int iCampos);

// The company's name as printed: the site's (ID_LOCAL not 0, Nome_Local)
// followed by " (Sublocação)", or the client's (Nome_Cliente) followed by
// " (Sede)", the suffix only when the client's ID_MapRisco or the site's
// ID_MapRiscoLotaSub names a risk map.
QString fNomeEmpresaAtendimento(ClientDataSet* Cds);
// "Masculino" for 0, "Feminino" for 1, else empty.
QString fDscSexo(const QVariant& vSexo);

// The value labels of the two blocks.
struct BlocoIdentificacao {
    ReportLabel* Titulo = nullptr; // "Empresa" or "Posto de Trabalho"
    ReportLabel* Nome = nullptr;
    ReportLabel* CNPJ = nullptr;
    ReportLabel* Fantasia = nullptr;
    ReportLabel* Endereco = nullptr;
    ReportLabel* Nro = nullptr;
    ReportLabel* Complemento = nullptr;
    ReportLabel* Bairro = nullptr;
    ReportLabel* Municipio = nullptr;
    ReportLabel* UF = nullptr;
    ReportLabel* Cep = nullptr;
    ReportLabel* Funcionario = nullptr;
    ReportLabel* Sexo = nullptr;
    ReportLabel* Idade = nullptr;
    ReportLabel* RG = nullptr;
    ReportLabel* CPF = nullptr;
    ReportLabel* Setor = nullptr;
    ReportLabel* Cargo = nullptr;

    // Empties every value label.
    void Limpa() const;
};

// Lays both blocks out in the band from dTopo down (718 wide); returns the
// blocks' value labels. The band's height is left to the caller: the blocks
// end at fFimIdentificacao(dTopo).
BlocoIdentificacao pMontaIdentificacao(Band* Banda, double dTopo);
double fFimIdentificacao(double dTopo);

// Fills the blocks from the current row; the age is counted to dIdade.
// With bPosto the company block's title reads "Posto de Trabalho" for a
// site (the title stays "Empresa" otherwise).
void pPreencheIdentificacao(const BlocoIdentificacao& Bloco, ClientDataSet* Cds, const QDate& dIdade, bool bPosto);

// --- The forms' frame ------------------------------------------------------------------------
class TQRFrm_Documento;

// The form's report QuickRep1 over the dataset: A4 portrait, header on the
// first page, footer on the last, printed when empty, previewed maximised
// at 100 %; applying the printer settings sets its Tag (the page total) to
// 1; the page footer's QRSysDataNro_Pagina prints "Página n de m" through
// the form.
Report* fNovoRelatorioClinico(TQRFrm_Documento* Form, const QString& sTitulo, ClientDataSet* Cds);
// The company of the loaded row (ID_Empresa), or iPadrao without a row or
// without a company.
int fEmpresaCarregada(ClientDataSet* Cds, int iPadrao);
// ID_Atendimento as "0000000".
QString fNroAtendimento(ClientDataSet* Cds);
// The columns both forms read of the attendance (alias A), its client (C,
// its municipality M, its settings CA: ID_MapRisco), employee (F, PF),
// workplace (CL), position (CG) and work site (CLS, CLSA, MS: the site's
// columns prefixed S, its ID_MapRisco as ID_MapRiscoLotaSub; ID_LOCAL 0 for
// the head office), the kind's name as Dsc_TipoExame; and their joins
// after "FROM Atendimentos A": a vanished workplace or position leaves no
// row, a client without municipality still has one.
QString fSQLColunasIdentificacao();
QString fSQLJuncoesIdentificacao();
} // namespace vemo::packs
