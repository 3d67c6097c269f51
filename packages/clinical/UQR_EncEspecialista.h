#pragma once
// rpt_specialist_referral: the referral of an employee to a medical
// specialist for one exam of an attendance ("ENCAMINHAMENTO AO
// ESPECIALISTA"): the client company and the employee's identification, the
// specialty of the exam row, the request (asking the report back when the
// exam's DeveLaudo is 0), lines for the examiner's remarks, the place-and-date
// line and the signature of the responsible professional. One page; the
// footer reads "Página 1 de 1". Parameter string:
// ID_Empresa;ID_Atendimento;ID_Exame; (the company read is not used: the
// letterhead is the attendance's provider company).

#include "packages/support/UQR_Documento.h"

#include <QString>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportLabel;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

// What the referral says when the attendance and exam give it no row.
inline const QString kEncaminhamentoSemDados = QStringLiteral(
    "O encaminhamento ao especialista não tem dados para imprimir. Informe a especialidade no procedimento do "
    "exame e confira o ambiente de trabalho e o cargo do atendimento e os dados pessoais do funcionário.");

class TQRFrm_EncEspecialista : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_EncEspecialista();

    ClientDataSet* CdsEncEspecialista;
    Report* QuickRep1;
    Band* PageHeaderBand1; // "Emissão:" with the date and time, the rule
    Band* TitleBand1;      // title and identification grid
    Band* DetailBand1;     // specialty, request, remarks, place and date, signature
    Band* PageFooterBand1; // "Página 1 de 1"
    ReportSysData* QRSysData1;
    // Identification values.
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbCNPJ;
    ReportLabel* QRLbNome_Funcionario;
    ReportLabel* QRLbCPF;
    ReportLabel* QRLbRG;
    ReportLabel* QRLbIdade;
    ReportLabel* QRLbSexo;
    ReportLabel* QRLbEst_Civil;
    ReportLabel* QRLbRaca;
    ReportLabel* QRLbTipo_Sanguineo;
    ReportLabel* QRLbDsc_Lotacao;
    ReportLabel* QRLbDsc_Cargo;
    // The request text.
    ReportLabel* QRLbSolicitacao;
    // Specialty and signature.
    ReportLabel* QRLbEspecialista;
    ReportLabel* QRLbMedico;
    ReportLabel* QRLbNro_Docto;

protected:
    // The data module goes with the closed form.
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r);
    void TitleBand1BeforePrint();
    void DetailBand1BeforePrint();
};

} // namespace vemo::packs
