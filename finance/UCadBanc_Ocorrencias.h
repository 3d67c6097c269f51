#pragma once
// TFrmCadBanc_Ocorrencias: one occurrence code of a bank, a row of the bank
// form's remittance list or, with the kind 2, of its return list (DsOcorrencia's
// dataset, on the row to edit or on a row appended with the bank's code and
// the kind). The operation ("Tipo da Operação") is chosen for return codes
// only. Confirmar refuses a code (with its command) or a description the
// bank already has for the kind, draws a new code's key and applies the
// list.

#include "core/UCadastro.h"

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBIndexComboBox;

class TFrmCadBanc_Ocorrencias : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadBanc_Ocorrencias(QWidget* parent = nullptr);

    // The kind of the list: 1 remittance, 2 return (set before showing).
    int Tipo = 1;

    DataSource* DsOcorrencia; // the dialog's DsLinha
    DBEdit* DBEdID_BancOcorrencia;
    DBEdit* DBEdCod_Ocorrencia;
    DBEdit* DBEdCod_Comando;
    DBEdit* DBEdDescricao;
    DBIndexComboBox* CmbTipo_Operacao;
    DBCheckBox* DBCkbStatus;

    ClientDataSet* Ocorrencia() const;
    bool Gravado() const;

protected:
    void FormShow() override;
    void pValidaLinha() override;

private:
    // What the row held at show: the duplicate tests run when it changed.
    QString m_ocorrencia;
    QString m_comando;
    QString m_descricao;
};

} // namespace vemo
