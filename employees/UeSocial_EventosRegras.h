#pragma once
// What the eSocial event editor decides, without a screen: the captions of
// the operations and statuses, which controls are open for the row shown,
// when an event may be resent, the colour of the processing-return link,
// the receipt a rectification or exclusion refers to, and the file names of
// the stored XML documents.

#include "core/rules/UEventosESocial.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vemo::employees {

// tpOperacao (the radio group shows them in this order, from 1).
enum OperacaoEvento { opInclusao = 1, opAlteracao = 2, opTermino = 3, opExclusao = 4 };

// "Início/Inclusão", "Alteração", "Término", "Exclusão (S-3000)".
QStringList fItensOperacao();
// The status box's captions, index = Status (0 "Em Andamento" ... 6
// "Processado com Sucesso").
QStringList fItensStatus();
// The caption of tpOperacao, or "" for none.
QString fDscOperacao(int itpOperacao);
// The status box's caption, or "" outside 0-6.
QString fDscStatus(int iStatus);
// "S-" + the code.
QString fCodEventoTexto(int icodEvento);

// The open-event, resend, cancel and rectification rules the server applies
// too.
using vemo::fEventoAberto;
using vemo::fPodeAlterarReciboEvento;
using vemo::fPodeCancelarEvento;
using vemo::fPodeReenviar;
using vemo::fPodeRetificarEvento;

// The row as the control states read it.
struct EventoMostrado {
    bool existente = false; // shown as a stored event (not new)
    int tpOperacao = 0;     // 0: none chosen
    int status = 1;
    int situacao = 1;
    int origRegistro = 2;
    int codEvento = 0;
    bool retificacao = false; // the "Retificação" box is ticked (indRetif 2)
};

struct EstadoEvento {
    bool operacao;        // the operation choice
    bool retificacao;     // the "Retificação" box
    bool observacao;      // the rectification's observation
    bool recibo;          // the receipt edit; exactly then the receipt is required
    bool cancelado;       // the "Cancelado" box
    QString rotuloRecibo; // "Número Recibo a ser Excluído" / "... Retificado"
    QString rotuloCampo;  // display label of nrReciboRetif
};
EstadoEvento fEstadoEvento(const EventoMostrado& e);

// The "Retorno de Processamento" link in red (else blue).
bool fRetornoVermelho(int iStatus, const QString& snrRecibo);

// The three stored documents and their files in the temporary folder.
enum DocumentoXML { xmlEvento, xmlProtocolo, xmlRetorno };
QString fCampoXML(DocumentoXML d);                      // "Evento_XML", "Protocolo_XML", "Retorno_XML"
QString fArquivoXML(DocumentoXML d, int iID_EveSocial); // "Evento_XML12.xml"

// The receipt of the source row's current event, which a rectification or
// an exclusion refers to: the one the opener handed over, else read once
// (fLe, with the event's id) and remembered for the rest of the show.
class ReciboAnterior {
public:
    ReciboAnterior() = default;
    ReciboAnterior(int iID_Anterior, QString sEntregue, std::function<QString(int)> fLe);
    // The number to write into an empty receipt edit, or nothing.
    std::optional<QString> fRecibo(const QString& sAtual);

private:
    int m_id = 0;
    QString m_entregue;
    std::function<QString(int)> m_le;
    bool m_lido = false;
};

} // namespace vemo::employees
