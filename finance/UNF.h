#pragma once
// TFrmNF: one issued service invoice (its RPS and NF-e numbers, client,
// items, service code, taxes) and its cancellation: reason, date and
// "Cancelar a Venda", sent to the server as the command "C" with the apply
// of CdsNF (DspNF).

#include "platform/ui/FormBase.h"

#include <QDate>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;
class DBLookupComboBox;

class TFrmNF : public FormBase {
    Q_OBJECT
public:
    // Lista: the listed row (CdsNFs of the list form); dTrabalho: the
    // working date; CdsNF: the invoice record, open on the listed row.
    TFrmNF(ClientDataSet* Lista, ClientDataSet* CdsNF, const QDate& dTrabalho, QWidget* parent = nullptr);

    ClientDataSet* CdsNF;
    ClientDataSet* CdsNF_Itens;
    ClientDataSet* CdsDetalhes;
    ClientDataSet* CdsMot_CancNF;
    DBGrid* DBGridItens;
    DBLookupComboBox* DBLkpCmbMot_CancNF;
    DBDataPicker* DtpDta_Canc;
    QLineEdit* EdUsuarioCanc;
    QCheckBox* CkbCancVenda;
    QPushButton* BtnCanc_NF;

    void BtnCanc_NFClick();
    // Whether cancelling is allowed now (the controls follow it).
    bool PodeCancelar() const { return m_podeCancelar; }
    int PosicaoNF() const { return m_posicao; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void pRegrasCancelamento();
    void pDetalhes();
    QLineEdit* campo(const char* nome, const QString& texto);

    ClientDataSet* m_lista;
    QDate m_trabalho;
    DataSource* m_dsNF;
    QLineEdit* m_dscCodServico = nullptr;
    bool m_podeCancelar = false;
    bool m_pedidoLido = false;
    bool m_vendaCancelavel = false;
    int m_posicao = 0;
    QString m_fatura;
    int m_tipoPedido = 0;
    int m_tipoFatura = 0;
    QString m_comando; // the command of the next apply of CdsNF
};

} // namespace vemo
