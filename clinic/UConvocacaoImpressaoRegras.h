#pragma once
// The batch print's rules, without a screen: what each blank form receives
// (its package, class, parameter string, the dataset that takes the rows and
// the rows' filter), the company's choice of ASO and record packages, and
// the physical-exam list built from the convocation rows and the company's
// questionnaire.

#include <QString>

#include <functional>

class QObject;

namespace vemo {
class ClientDataSet;
struct DataPacket;
class ReportBase;
struct ImpressaoConvocacao;
} // namespace vemo

namespace vemo::clinic {

// The print choice "Selecione o que Deseja Imprimir", by index.
enum ItemConvocacao {
    icListagem = 0,      // "Listagem de Convocação"
    icASO = 1,           // "ASO em Branco"
    icProntuario = 2,    // "Prontuário Clínico em Branco"
    icAudio = 3,         // "Audiometria em Branco"
    icAudioAnamnese = 4, // "Audiometria Anamnese em Branco"
    icAcuidade = 5,      // "Acuidade em Branco"
    icExFisico = 6,      // "Exame Clínico em Branco"
};

// The parameter string of a blank form, every value followed by ";":
// 1 site; doctor or "0"; exam date (short format) or empty. 2, 4, 5 the
// site. 3 the logged company iEmpresa. 6 site; doctor or "0". Other items:
// empty.
QString fParametrosConvocacao(const ImpressaoConvocacao& Opcoes, int iEmpresa);

// The registered class of the item's form, the component of the form that
// takes the rows, and the filter put on them there (empty: none).
QString fClasseConvocacao(int iItem);
QString fDadosConvocacao(int iItem);
QString fFiltroConvocacao(int iItem);

// What the batch print does with a blank form before its report runs: the
// whole packet of the rows into the form's dataset of the item (found by
// name), the item's filter on it there, and that dataset under the report.
// A form without that dataset, or a report that is no single report,
// raises EInvalidCast.
void pInjetaConvocacao(QObject& Form, ReportBase& Relatorio, int iItem, const DataPacket& Linhas);

// The Pack_Cfg slot of the company's own form of items 1 (ASO, 37) and 2
// (record, 31); 0 for the other items.
int fSlotPacoteConvocacao(int iItem);
// The package file of the item: for 1 and 2 the standard "rpt_aso.bpl" /
// "rpt_medical_record.bpl" while the company's form number iFormulario is
// below 2, else the name fLeNome(slot, form number) reads, with ".bpl"; the
// fixed files of items 4, 5 and 6; empty for 0 and 3 (the audiometry form is
// linked into the program).
QString fPacoteConvocacao(int iItem, int iFormulario, const std::function<QString(int, int)>& fLeNome);


// The physical-exam list: one row per employee of every run of rows of the
// same client, site and employee among the selected rows with an occupation,
// and per question of the questionnaire (columns ID_PergGrupo,
// Dsc_PergGrupo, ID_Pergunta, Dsc_Pergunta, SexoPG, SexoP, Pos_Grup,
// Pos_Perg, in order) that the employee's sex allows (2: both); an empty
// questionnaire gives one row of the employee's fields alone. The list is
// emptied first; the rows' filter is switched off and cleared and their
// display restored also when building fails.
void pMontaExFisicoConv(ClientDataSet& CdsConvocacao, ClientDataSet& Questionario, ClientDataSet& CdsExFisicoConv);

} // namespace vemo::clinic
