#pragma once
// What the audiometry form (rpt_audiometry) and its anamnesis
// (rpt_audiometry_anamnesis) print alike: the exam's query columns and
// joins, the identification block of the employee and of the exam, and the
// examining professional with his register and scanned signature.

#include "packages/support/UFichaClinica.h"

namespace vemo {
class Band;
class ClientDataSet;
class ReportImage;
} // namespace vemo

namespace vemo::packs {

// The forms' width.
constexpr double kLarguraFichaAudio = 718;

// A whole number of the current row; iPadrao for NULL or a missing column.
int fInteiroFicha(ClientDataSet* d, const char* sCampo, int iPadrao = 0);

// The exam's columns (identification, exam, professional, workplace,
// audiometer) after "SELECT ", and its joins from "FROM Atend_Audio AA";
// each form adds its own.
extern const char* const kSQLColunasAudio;
extern const char* const kSQLJuncoesAudio;

// The identification block in the band: the title sTitulo with the form's
// number, then "Empresa" ... "Tipo Sanguíneo" (y 32 to 104), "Data da
// Audiometria" and "Tipo Audiometria" (y 131) and "Audiômetro" (y 158); the
// row of y 131 leaves x 0 to 240 to the form's "Exame Médico". Returns the
// title label.
ReportLabel* pCriaIdentificacaoAudio(RotulosFicha& R, Band* Banda, const QString& sTitulo);
// The professional's kind, name and register (QRLbTipoProfissional,
// QRLbNomeProfissional, QRLbRegistro) in the band from y, 300 wide.
void pCriaProfissionalAudio(RotulosFicha& R, Band* Banda, double y);

// Empties the block and the professional's labels, with the audiometry
// date's blanks and the professional's defaults.
void pLimpaIdentificacaoAudio(const RotulosFicha& R);
// Fills the block from the exam's row (the audiometer is the form's).
void pPreencheIdentificacaoAudio(const RotulosFicha& R, ClientDataSet* d);
// A blank form of a convocation: the identification from the convocation
// row Linha (employee, RG, marital status, blood type, sex, age today,
// CPF, workplace, job) and from the employee's reference row (client and its
// CNPJ, race, the RG's state; null when the employee has none); also
// without rows, "Periódico" as the medical exam and the audiometry type's
// tick boxes.
void pPreencheConvocacaoAudio(const RotulosFicha& R, ClientDataSet* Linha, ClientDataSet* Referencia);
// The reference row (columns ID_Cliente, ID_Funcionario) of the current
// convocation row, or null when there is none.
ClientDataSet* fReferenciaConvocacao(ClientDataSet* Linha, ClientDataSet* Referencia);
// The examining professional: a doctor ("Médico(a) Examinador(a)", CRM), else
// a speech therapist ("Fonoaudiólogo (a)", CRFa); the scanned signature when
// the client's Ass_ProfTec and the professional's Assinatura are both "0".
void pPreencheProfissionalAudio(const RotulosFicha& R, ClientDataSet* d, ReportImage* Assinatura);

} // namespace vemo::packs
